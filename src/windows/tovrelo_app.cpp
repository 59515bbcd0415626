#include "windows/tovrelo_app.h"

#include "windows/first_paint_report.h"
#include "windows/form_tovrelo.h"

namespace tovrelo {

CTovreloApp* CTovreloApp::instance = nullptr;

CTovreloApp::CTovreloApp() {
    instance = this;
}

CTovreloApp::~CTovreloApp() {
    if (instance == this) {
        instance = nullptr;
    }
}

CTovreloApp* CTovreloApp::Instance() {
    return instance;
}

void CTovreloApp::Start(const std::u16string& dataDirectory) {
    palette = ThemePalette::FromApplication();
    if (dataDirectory.empty()) {
        state.Load();
    } else {
        state.Load(dataDirectory);
    }
}

void CTovreloApp::Finish() {
    state.Save();
}

int CTovreloApp::InitInstance(const std::u16string& dataDirectory) {
    Start(dataDirectory);
    {
        FormTovrelo window(*this);
        ReportFirstPaintWhenAsked(window);
        window.exec();
    }
    Finish();
    return 0;
}

}  // namespace tovrelo
