/*
 * Gives the message the user sees for an exception, replacing a bad_alloc's meaningless text.
 */
#include "base/error.h"

#include <new>

std::string UserMessage(const std::exception& Error)
{
    return dynamic_cast<const std::bad_alloc*>(&Error) ? OutOfMemoryMessage : Error.what();
}
