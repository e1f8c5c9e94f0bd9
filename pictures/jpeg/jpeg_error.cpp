#include "pictures/jpeg/jpeg_error.h"

#include <algorithm>
#include <string>

#include "pictures/errors.h"

namespace {

void LeaveThroughTrap(j_common_ptr Info)
{
    std::longjmp(reinterpret_cast<TJpegErrorTrap*>(Info->err)->Jump, 1);
}

// Level -1 is a warning about the data; levels from 0 up are trace messages.
void KeepWarning(j_common_ptr Info, int Level)
{
    if (Level >= 0)
        return;
    ++Info->err->num_warnings;
    std::vector<std::string>* Warnings = reinterpret_cast<TJpegErrorTrap*>(Info->err)->Warnings;
    if (!Warnings)
        return;
    char Text[JMSG_LENGTH_MAX];
    Info->err->format_message(Info, Text);
    // No exception may pass through libjpeg: a warning that cannot be kept
    // is dropped.
    try {
        if (std::find(Warnings->begin(), Warnings->end(), Text) == Warnings->end())
            Warnings->emplace_back(Text);
    } catch (...) {
    }
}

void DropOutput(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* InitJpegErrorTrap(TJpegErrorTrap& Trap)
{
    jpeg_error_mgr* Manager = jpeg_std_error(&Trap.Manager);
    Manager->error_exit = LeaveThroughTrap;
    Manager->emit_message = KeepWarning;
    Manager->output_message = DropOutput;
    return Manager;
}

void RaiseJpegError(const TJpegErrorTrap& Trap)
{
    throw EJPEG("JPEG error #" + std::to_string(Trap.Manager.msg_code));
}
