/*
 * Implements the library's exports. LibInit creates the global library object and the two look-up
 * dialogs under the host application. DBSyncXE connects, creating them first when needed.
 * SetEmpresa switches the session company after a permission check. ExibeFormulario shows a window
 * and frees modal ones. LibExit frees the dialogs before Global_Library, whose connection they
 * were given.
 */
#include "LibraryXE.h"

#include "C_PesquisaGlobalXE.h"
#include "C_PesquisaGlobalXEReport.h"
#include "U_Alcadas_Compra.h"
#include "U_DORVA7.h"
#include "U_Datamodule_Library.h"
#include "U_Global_Library.h"
#include "app/Application.h"
#include "app/Clock.h"
#include "data/Database.h"
#include "windows/Form.h"
#include "windows/MessageBox.h"

namespace alcaplug {

namespace {
template <class T> void destroyGlobal(T *&global) {
    // The global is cleared before the object is freed, so anything that runs during destruction
    // already sees null.
    T *object = global;
    global = nullptr;
    if (object)
        object->free();
}

plat::Database &connection() {
    if (!Global_Library)
        throw plat::Error(QStringLiteral("The library is not started"));
    return *Global_Library->DBXConnection;
}
} // namespace

void LibInit() {
    plat::Application &app = plat::Application::instance();
    Global_Library = plat::createForm<TGlobal_Library>(&app);
    F_PesquisaGlobalXE = plat::createForm<TF_PesquisaGlobalXE>(&app);
    F_PesquisaGlobalXEReport = plat::createForm<TF_PesquisaGlobalXEReport>(&app);
}

void DBSyncXE(const QString &handover) {
    if (!Global_Library)
        LibInit();
    Global_Library->connectWith(handover);
}

void SetEmpresa(double company) {
    // This call is made only for its check, which throws when the library has not been started.
    connection();
    // The session keeps its company when the user may not work in this one.
    if (!U_DORVA7::mayUseCompany(company)) {
        plat::showWarning(
            QStringLiteral("Usuário não tem Permissão para esta Empresa! - Verifique!"));
        return;
    }
    setSessionCompany(connection(), company);
}

void Ex_F_Alcadas_Compra(bool modal) {
    F_Alcadas_Compra = plat::createForm<TF_Alcadas_Compra>(&plat::Application::instance());
    ExibeFormulario(F_Alcadas_Compra, modal);
}

void ExibeFormulario(plat::Form *form, bool modal) {
    if (!modal) {
        form->show();
        return;
    }
    const double server = plat::toDayNumber(U_DORVA7::DataHoraServidor());
    const double local = plat::toDayNumber(plat::localNow());
    // These are day numbers, so 0.125 is three hours. For example, a server at 10:00 and a
    // workstation at 13:30 differ by more than that, so the modal window is not shown.
    if (server - 0.125 > local || server + 0.125 < local)
        plat::showWarning(
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    else
        form->showModal();
    // The window is freed whether it was shown or refused. The global is cleared first so it never
    // points at a freed window.
    if (F_Alcadas_Compra == form)
        F_Alcadas_Compra = nullptr;
    form->free();
}

void LibExit() {
    destroyGlobal(F_PesquisaGlobalXE);
    destroyGlobal(F_PesquisaGlobalXEReport);
    destroyGlobal(Global_Library);
}

void LibUnload() {
    plat::Application::shutdown();
}

} // namespace alcaplug
