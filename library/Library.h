#pragma once

// The library's start-up, its exports' work and the order in which its
// global objects are created and destroyed.

typedef struct pg_conn PGconn;
class QWidget;
class TF_CotacaoCompra;

extern TF_CotacaoCompra *F_CotacaoCompra;

namespace cotaplug {

// Runs once when the library is loaded, after the host created its Qt
// application.
void LibInit();
// The exports.
void DBSync(PGconn *handle);
void Ex_F_CotacaoCompra(bool modal);
void LibExit();
// Destroys whatever the application object still owns (library unload).
void LibUnload();

// Shows the list window; a modal call first compares the server's clock
// with the workstation's and destroys the window afterwards.
void ExibeFormulario(QWidget *form, bool modal);

} // namespace cotaplug
