/*
 * Creates, shows and destroys the plug-in library's global windows and data module. LibInit
 * creates the search forms, the error window and the data module under the platform application.
 * DBSync installs the error window and hands the host's connection to the data module. Each
 * Ex_F_CotacaoCompra call creates a new purchasing form and shows it through ExibeFormulario.
 * LibExit destroys the globals, and LibUnload deletes the application object along with what it
 * still owns.
 */
#include "Library.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "U_CotacaoCompra.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "app/Application.h"
#include "app/Clock.h"
#include "windows/Form.h"
#include "windows/MessageBox.h"

TF_CotacaoCompra *F_CotacaoCompra = nullptr;

namespace cotaplug {

namespace {
template <class T> void destroyGlobal(T *&global) {
    // The global is cleared before the delete, so code run by the destructor sees null rather than
    // the object being destroyed.
    T *object = global;
    global = nullptr;
    delete object;
}
} // namespace

void LibInit() {
    plat::Application &app = plat::Application::instance();
    F_PesquisaGlobal = plat::createForm<TF_PesquisaGlobal>(&app);
    F_PesquisaGlobal2 = plat::createForm<TF_PesquisaGlobal2>(&app);
    F_PesquisaGlobal5 = plat::createForm<TF_PesquisaGlobal5>(&app);
    // Freed by its owner when the library unloads, not by LibExit.
    F_PesquisaGlobal5Report = plat::createForm<TF_PesquisaGlobal5Report>(&app);
    createErrorWindow();
    DataModule_Library = new TDataModule_Library(&app);
}

void DBSync(PGconn *handle) {
    installErrorWindow();
    DataModule_Library->Handover(handle);
}

void Ex_F_CotacaoCompra(bool modal) {
    // Each call creates a new form, and F_CotacaoCompra points at the latest one only.
    F_CotacaoCompra = plat::createForm<TF_CotacaoCompra>(&plat::Application::instance());
    ExibeFormulario(F_CotacaoCompra, modal);
}

void ExibeFormulario(QWidget *form, bool modal) {
    const double server = plat::toDayNumber(DataHoraServidor());
    const double local = plat::toDayNumber(plat::localNow());
    auto *window = static_cast<plat::Form *>(form);
    // A modeless form is shown and kept; the clock check and freeing apply to modal calls only.
    if (!modal) {
        window->show();
        return;
    }
    // A clock difference over 0.125 either way shows the warning instead of the window, and the
    // form is freed all the same.
    if (server - 0.125 > local || local > server + 0.125)
        plat::showWarning(
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    else
        window->showModal();
    // The global is cleared before free, so it never points at a freed form.
    if (F_CotacaoCompra == form)
        F_CotacaoCompra = nullptr;
    window->free();
}

void LibExit() {
    // Destroys in reverse of LibInit's creation order, with the data module last.
    destroyGlobal(F_PesquisaGlobal);
    destroyGlobal(F_PesquisaGlobal2);
    destroyGlobal(F_PesquisaGlobal5);
    freeErrorWindow();
    destroyGlobal(DataModule_Library);
}

void LibUnload() {
    plat::Application::shutdown();
}

} // namespace cotaplug
