#pragma once
// For the start-up benchmark (bench/run-startup), not for users: when the
// environment holds TOVRELO_REPORT_FIRST_PAINT, the main window prints on
// stdout the moment its list was first painted after the catalogue was
// shown, as "first painted list at N" (N nanoseconds since the epoch, system
// clock), and then closes as if the user had closed it.

namespace tovrelo {

class FormTovrelo;

void ReportFirstPaintWhenAsked(FormTovrelo& window);

}  // namespace tovrelo
