#pragma once

// The library's start-up, its exports' work and the order in which its
// global objects are created and destroyed.

#include <QString>

namespace plat {
class Form;
}

namespace alcaplug {

// Runs once, on the host's first call (after the host created its Qt
// application): creates the globals; the connection stays closed.
void LibInit();
// The exports.
void DBSyncXE(const QString &handover);
void SetEmpresa(double company);
void Ex_F_Alcadas_Compra(bool modal);
void LibExit();
// Destroys whatever the application object still owns (library unload).
void LibUnload();

// Shows the list window: modelessly at once, or modally after comparing
// the server's clock with the workstation's, freeing the window afterwards.
void ExibeFormulario(plat::Form *form, bool modal);

} // namespace alcaplug
