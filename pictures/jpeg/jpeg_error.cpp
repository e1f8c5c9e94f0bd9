#include "pictures/jpeg/jpeg_error.h"

#include <string>

#include "pictures/errors.h"

namespace {

void LeaveThroughTrap(j_common_ptr Info)
{
    std::longjmp(reinterpret_cast<TJpegErrorTrap*>(Info->err)->Jump, 1);
}

void DropMessage(j_common_ptr, int) {}

void DropOutput(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* InitJpegErrorTrap(TJpegErrorTrap& Trap)
{
    jpeg_error_mgr* Manager = jpeg_std_error(&Trap.Manager);
    Manager->error_exit = LeaveThroughTrap;
    Manager->emit_message = DropMessage;
    Manager->output_message = DropOutput;
    return Manager;
}

void RaiseJpegError(const TJpegErrorTrap& Trap)
{
    throw EJPEG("JPEG error #" + std::to_string(Trap.Manager.msg_code));
}
