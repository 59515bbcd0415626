#pragma once
// A small frameless window with what MAME says about one game: its title,
// up to seven lines of details and a picture from the artwork. Dragged with
// the left button; Escape remembers its position and closes it.

#include <QImage>
#include <QWidget>

#include "games/audit_summary.h"
#include "games/game_entry.h"

class QLabel;
class QPushButton;

namespace tovrelo {

class CTovreloApp;

class FormInfo : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 300;
    static constexpr int kPictureLimit = 256;

    // Builds the window's content (this runs MAME) and then shows it.
    FormInfo(CTovreloApp& app, const GameEntry& entry, QPoint proposed, QWidget* owner);
    ~FormInfo() override;

    QLabel* Title() const { return title; }
    QLabel* Text() const { return text; }
    QLabel* Picture() const { return picture; }
    bool IsReady() const { return ready; }
    QPushButton* VerifyButton() const { return verify; }

    // For a set that will not run: what is missing or wrong, below the
    // details, and Verify, which shows MAME's own verdict.
    void ShowAudit(const AuditSummary& verdict);
    // The audit's list: at most 20 files, then how many more.
    static QString AuditText(const AuditSummary& verdict);

    // The picture clamped to 256 in each dimension on its own.
    static QImage ClampPicture(QImage image);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void Initialize(QPoint proposed);
    void Verify();

    CTovreloApp& app;
    GameEntry entry;
    bool ready = false;
    bool dragging = false;
    QPoint dragStart;
    QPoint windowStart;
    QLabel* title = nullptr;
    QLabel* text = nullptr;
    QLabel* picture = nullptr;
    QPushButton* verify = nullptr;
    QString details;  // what MAME said of the game, before the audit's text
};

}  // namespace tovrelo
