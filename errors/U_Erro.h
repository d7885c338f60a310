#pragma once

#include "windows/Form.h"

#include <QString>
#include <exception>

class QLabel;
class QPlainTextEdit;

namespace plat {
class MenuItem;
class PopupMenu;
class ToolButton;
} // namespace plat

// The library's error window and the application object's exception
// handler: shows the database's wording of an error and keeps the
// technical text for the clipboard. An online-accounting error
// ("CTB_ONLINE") lists the inconsistencies the database recorded instead.
class TF_Erro : public plat::Form {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *Image2;
    QPlainTextEdit *Memo1;
    plat::PopupMenu *PopupMenu1;
    plat::MenuItem *Copiarinformaestcnicas1;
    plat::MenuItem *Fechar1;
    plat::ToolButton *SpeedButton1;

    void Translate(QObject *Sender, const std::exception &E);
    virtual void SpeedButton1Click(QObject *sender);
    virtual void Copiarinformaestcnicas1Click(QObject *sender);

    // The technical text of the last error shown.
    QString technicalMessage() const { return sMensagemTecnica; }

private:
    void showMessage(const QString &Mensagem, const QString &Tecnica);
    // Shows Texto as it stands, keeping Tecnica for the clipboard.
    void Exibe(const QString &Texto, const QString &Tecnica);
    QString translateMessage(const QString &Mensagem);
    void ProcessaContabilizacao(const QString &Mensagem);

    QString sMensagemTecnica;
};

extern TF_Erro *F_Erro;

// The window's life in the library:
//   LibInit: createErrorWindow();        creates F_Erro, owned by the application object
//   DBSync:  installErrorWindow();     makes F_Erro->Translate the exception handler
//   LibExit: freeErrorWindow();      removes the handler and frees F_Erro
void createErrorWindow();
void installErrorWindow();
void freeErrorWindow();
