/*
 * When the TOVRELO_REPORT_FIRST_PAINT environment variable is set, hooks the window's
 * first-painted-list signal to print a nanosecond timestamp from the system clock and then close
 * the window; otherwise nothing is connected.
 */
#include "windows/first_paint_report.h"

#include <chrono>
#include <cstdio>

#include "windows/form_tovrelo.h"

namespace tovrelo {

void ReportFirstPaintWhenAsked(FormTovrelo& window) {
    if (!qEnvironmentVariableIsSet("TOVRELO_REPORT_FIRST_PAINT")) {
        return;
    }
    QObject::connect(&window, &FormTovrelo::FirstListPainted, &window, [&window] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("first painted list at %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        // Flushed before closing so that a process reading a piped stdout gets the line.
        std::fflush(stdout);
        window.close();
    });
}

}  // namespace tovrelo
