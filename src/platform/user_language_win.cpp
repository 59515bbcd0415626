/*
 * Hands back the system's user interface language identifier unchanged.
 */
#include "platform/user_language.h"

#include <windows.h>

namespace tovrelo::platform {

std::uint16_t UserInterfaceLanguage() {
    return GetUserDefaultUILanguage();
}

}  // namespace tovrelo::platform
