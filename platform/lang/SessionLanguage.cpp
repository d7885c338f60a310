#include "SessionLanguage.h"

#include "LangDispatcher.h"

#include <QPointer>

namespace plat {

namespace {
// Each plug-in links the platform on its own, so each has its own.
QPointer<LangDispatcher> g_session;
} // namespace

void setSessionDispatcher(LangDispatcher *dispatcher) {
    g_session = dispatcher;
}

LangDispatcher *sessionDispatcher() {
    return g_session;
}

int sessionLanguage() {
    return g_session ? g_session->activeLanguage() : 1;
}

int languageIndex(int language) {
    return language >= 1 && language <= 3 ? language - 1 : 0;
}

} // namespace plat
