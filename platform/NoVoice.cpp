// The program built without a speech engine has no voice.
#include "platform/Voice.h"

namespace platform {

std::unique_ptr<Voice> CreateVoice() { return nullptr; }

}  // namespace platform
