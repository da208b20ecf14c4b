// Bytes arriving on a window-message connection: the frames taken, written again, are the
// bytes they were taken from.
#include "fuzz/fuzztarget.h"
#include "platform/ipc/windowmessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace platform::wireframe;
    const QByteArray input = fuzz::bytes(data, size);
    QByteArray buffer = input;
    QList<platform::WindowMessage> messages;
    const bool trusted = takeFrames(buffer, messages);
    QByteArray written;
    for (const auto& message : messages)
        written += encode(message);
    fuzz::require(written + buffer == input, "frames taken are the bytes they came from");
    fuzz::require(!trusted || buffer.size() < kFrameSize, "a whole frame left behind");
    return 0;
}
