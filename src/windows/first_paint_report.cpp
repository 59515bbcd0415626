#include "windows/first_paint_report.h"

#include <QEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "windows/form_tovrelo.h"
#include "windows/game_list_view.h"

namespace tovrelo {
namespace {

class FirstPaintReport : public QObject {
  public:
    explicit FirstPaintReport(FormTovrelo& window) : QObject(&window), window_(window) {
        window.List()->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The status text is written by the first rebuild of the rows, so a
        // paint after it shows the catalogue (or the empty list).
        if (event->type() == QEvent::Paint && !reported_ && !window_.StatusText().isEmpty()) {
            reported_ = true;
            watched->removeEventFilter(this);
            // Queued: the painted list reaches the screen when this paint ends.
            QTimer::singleShot(0, &window_, [this] { Report(); });
        }
        return false;
    }

  private:
    void Report() {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("first painted list at %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        window_.close();
    }

    FormTovrelo& window_;
    bool reported_ = false;
};

}  // namespace

void ReportFirstPaintWhenAsked(FormTovrelo& window) {
    if (!qEnvironmentVariableIsSet("TOVRELO_REPORT_FIRST_PAINT")) {
        return;
    }
    new FirstPaintReport(window);  // owned by the window
}

}  // namespace tovrelo
