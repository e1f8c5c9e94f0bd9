#include "pictures/jpeg/jpeg_error.h"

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
    TJpegWarnings* Warnings = reinterpret_cast<TJpegErrorTrap*>(Info->err)->Warnings;
    if (!Warnings)
        return;
    char Text[JMSG_LENGTH_MAX];
    Info->err->format_message(Info, Text);
    // No exception may pass through libjpeg: a warning that cannot be kept
    // is dropped.
    try {
        Warnings->Add(Text);
    } catch (...) {
    }
}

void DropOutput(j_common_ptr) {}

}  // namespace

void TJpegWarnings::Add(const char* Text)
{
    if (FSeen.emplace(Text).second)
        FTexts.emplace_back(Text);
}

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
    // libjpeg's format_message reads only the error manager of the object
    // it is given: the code, its parameters and the table of texts.
    jpeg_common_struct Common{};
    Common.err = const_cast<jpeg_error_mgr*>(&Trap.Manager);
    char Text[JMSG_LENGTH_MAX];
    Trap.Manager.format_message(&Common, Text);
    throw EJPEG("JPEG error #" + std::to_string(Trap.Manager.msg_code) + ": " + Text);
}
