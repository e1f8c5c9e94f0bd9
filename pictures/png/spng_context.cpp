#include "pictures/png/spng_context.h"

#include <string>

#include "pictures/errors.h"
#include "pixel/errors.h"

TSpngContext NewSpngContext(int Flags)
{
    TSpngContext Context(spng_ctx_new(Flags));
    if (!Context)
        throw EOutOfMemory();
    return Context;
}

void ThrowPngReadError(int Code)
{
    switch (Code) {
    case SPNG_EMEM:
        throw EOutOfMemory();
    case SPNG_ESIGNATURE:
        throw EInvalidGraphic("This is not PNG data: it does not begin with the PNG signature");
    case SPNG_EUSER_WIDTH:
    case SPNG_EUSER_HEIGHT:
        throw EPictureTooLarge("The PNG picture is " + std::string(Code == SPNG_EUSER_WIDTH ? "wider" : "taller") +
                               " than any picture the program can hold");
    case SPNG_ECHUNK_LIMITS:
        throw EInvalidGraphic("The PNG file holds more metadata than the program reads");
    case SPNG_IO_EOF:
        throw EInvalidGraphic("The PNG data is damaged: it ends before its picture is complete");
    default:
        throw EInvalidGraphic(std::string("The PNG data is damaged: ") + spng_strerror(Code));
    }
}
