/*
 * Both stream operations refuse outright, raising EInvalidGraphic with the same message.
 */
#include "pictures/icon.h"

#include "pictures/errors.h"

void TIcon::LoadFromStream(TStream&)
{
    throw EInvalidGraphic("Icon image is not valid");
}

void TIcon::SaveToFile(const std::string&) const
{
    throw EInvalidGraphic("Icon image is not valid");
}
