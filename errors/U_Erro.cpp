/*
 * Shows each exception the application object passes to its handler in one modal window:
 * installErrorWindow makes the handler call F_Erro->Translate. Translate picks the text: a fixed
 * text for a lost connection or a locked row, the inconsistency list for a message containing
 * CTB_ONLINE, and otherwise the database's own wording from pkg_erro.mensagem_erro. Every path
 * that shows the error window goes through Exibe. Exibe stores the technical text in
 * sMensagemTecnica before the modal loop starts, so the copy menu item copies the error on screen.
 * createErrorWindow, installErrorWindow and freeErrorWindow manage the single global F_Erro.
 */
#include "U_Erro.h"

#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/DatabaseError.h"
#include "data/Query.h"
#include "lang/LangDispatcher.h"
#include "lang/SessionLanguage.h"
#include "windows/Clipboard.h"
#include "windows/MenuItem.h"
#include "windows/PopupMenu.h"
#include "windows/ToolButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

// Null until createErrorWindow runs and again after freeErrorWindow; the exception handler tests
// it on each call.
TF_Erro *F_Erro = nullptr;

namespace {
// Runs one statement without a result set. Exceptions from execSQL are not caught here, so they
// reach the try blocks in ProcessaContabilizacao.
void runSql(const QString &Sql) {
    auto Query = newQuery({Sql});
    Query->execSQL();
}
} // namespace

TF_Erro::TF_Erro(QWidget *parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("F_Erro"));
    setBorderStyle(plat::BorderStyle::None);
    setPosition(plat::FormPosition::ScreenCenter);
    setClientSize(479, 208);
    setAutoFillBackground(true);
    // Window and Base are both white, so the read-only memo's background matches the form's.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);

    Image1 = new QLabel(this); // the background picture's place
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    // The picture spans the whole client area, so it is lowered to stay behind the icon, the text
    // and the button.
    Image1->lower();
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Image2->setAlignment(Qt::AlignTop);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);

    SpeedButton1 =
        new plat::ToolButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("&OK"));
    SpeedButton1->setDesignSize({80, 26});

    PopupMenu1 = new plat::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addItem(QStringLiteral("Copiarinformaestcnicas1"),
                                                  QStringLiteral("Copiar informações técnicas"));
    // Return closes the window through this item, which runs the same handler as the OK button.
    Fechar1 = PopupMenu1->addItem(QStringLiteral("Fechar1"), QStringLiteral("Fechar"),
                                  QKeySequence(Qt::Key_Return));
    PopupMenu1->attachTo(Memo1);

    auto *text = new QHBoxLayout;
    text->addWidget(Image2);
    // Stretch 1 gives the memo all the width left beside the 48-pixel icon.
    text->addWidget(Memo1, 1);
    auto *buttons = new QHBoxLayout;
    // The stretch pushes the OK button to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(SpeedButton1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(text, 1);
    layout->addLayout(buttons);

    SpeedButton1->OnClick = [this](QObject *sender) { SpeedButton1Click(sender); };
    Fechar1->OnClick = [this](QObject *sender) { SpeedButton1Click(sender); };
    Copiarinformaestcnicas1->OnClick = [this](QObject *sender) {
        Copiarinformaestcnicas1Click(sender);
    };
}

void TF_Erro::SpeedButton1Click(QObject *) {
    setModalResult(plat::mrOk);
}

void TF_Erro::Copiarinformaestcnicas1Click(QObject *) {
    // Copies both texts under fixed headings. For example, shown text X and technical text Y give
    // "****** Mensagem Exibida ******\nX\n\n****** Mensagem Técnica ******\nY\n".
    plat::Clipboard::setText(QStringLiteral("****** Mensagem Exibida ******\n") +
                             Memo1->toPlainText() + QStringLiteral("\n\n") +
                             QStringLiteral("****** Mensagem Técnica ******\n") + sMensagemTecnica +
                             QStringLiteral("\n"));
}

void TF_Erro::Translate(QObject *, const std::exception &E) {
    const QString Mensagem = plat::messageOf(E);
    // Without a connection the database can word nothing: the window says
    // so itself, each time, and keeps the driver's text for the copy.
    if (plat::isConnectionLost(E)) {
        const plat::LangDispatcher *Idioma = MainLangDispatcher();
        Exibe(plat::connectionLostText(Idioma ? Idioma->activeLanguage() : 1), Mensagem);
        return;
    }
    // A row another user holds: the database words it in Portuguese only.
    if (plat::isRowLocked(E)) {
        Exibe(plat::rowLockedText(plat::sessionLanguage()), Mensagem);
        return;
    }
    // The match is case-sensitive, so "ctb_online" in lower case takes the plain path. On that
    // path the raw message serves as both the text to translate and the technical text.
    if (Mensagem.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive))
        ProcessaContabilizacao(Mensagem);
    else
        showMessage(Mensagem, Mensagem);
}

// Binds Mensagem as :1 to pkg_erro.mensagem_erro and returns the answer. An empty or
// whitespace-only answer, such as "  ", counts as no translation, and Mensagem itself is returned.
QString TF_Erro::translateMessage(const QString &Mensagem) {
    // A failing translation (no connection, an aborted transaction) must
    // not hide the error: the technical text is shown instead.
    try {
        auto Query =
            newQuery({QStringLiteral("select pkg_erro.mensagem_erro(:1) mensagem from dual")});
        Query->paramByName(QStringLiteral("1")).setAsString(Mensagem);
        Query->open();
        const QString Texto = Query->fieldByName(QStringLiteral("mensagem")).asString();
        if (!Texto.trimmed().isEmpty())
            return Texto;
    } catch (const std::exception &) {
    }
    return Mensagem;
}

// Only the displayed text is translated; Tecnica is passed to Exibe unchanged.
void TF_Erro::showMessage(const QString &Mensagem, const QString &Tecnica) {
    Exibe(translateMessage(Mensagem), Tecnica);
}

void TF_Erro::Exibe(const QString &Texto, const QString &Tecnica) {
    sMensagemTecnica = Tecnica;
    Memo1->setPlainText(Texto);
    Memo1->setFocus();
    showModal();
}

// Used for an online-accounting error. It asks the database to record the inconsistencies and
// shows them in a modal list when there are any. It then always clears them, both through the
// package and by deleting the table's rows. When every step succeeds, nothing else is shown, even
// when the list is empty. Falha keeps the first failure from either try block. For example,
// message M and failure F show the translation of M with the technical text "M\nF".
void TF_Erro::ProcessaContabilizacao(const QString &Mensagem) {
    QString Falha;
    try {
        runSql(QStringLiteral("SELECT PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia()"));
        F_ProcessarContabilizacaoInconsistencia =
            plat::createForm<TF_ProcessarContabilizacaoInconsistencia>(
                &plat::Application::instance());
        // Closed and reopened so that the rows grava_inconsistencia just recorded are read, even
        // if the query was already open.
        F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->close();
        F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->open();
        if (!F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->isEmpty())
            F_ProcessarContabilizacaoInconsistencia->showModal();
    } catch (const std::exception &e) {
        Falha = plat::messageOf(e);
    }
    // Runs after both success and failure. The global is cleared before free, so nothing reaches
    // the list through it while it is being freed.
    if (TF_ProcessarContabilizacaoInconsistencia *Lista = F_ProcessarContabilizacaoInconsistencia) {
        F_ProcessarContabilizacaoInconsistencia = nullptr;
        Lista->free();
    }
    // The clearing step runs even when recording or listing failed, so the recorded rows do not
    // remain behind.
    try {
        runSql(QStringLiteral("SELECT PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia()"));
        runSql(QStringLiteral("DELETE FROM DORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"));
    } catch (const std::exception &e) {
        if (Falha.isEmpty())
            Falha = plat::messageOf(e);
    }
    // When the list could not be shown or cleared, the user still learns
    // of the error, as any other one.
    if (!Falha.isEmpty())
        showMessage(Mensagem, Mensagem + QStringLiteral("\n") + Falha);
}

void createErrorWindow() {
    // Creates the window only once; while F_Erro is set, a second call does nothing.
    if (!F_Erro)
        F_Erro = plat::createForm<TF_Erro>(&plat::Application::instance());
}

void installErrorWindow() {
    // The handler reads F_Erro on each exception, not at install time. Exceptions that arrive
    // before createErrorWindow therefore take the fallback.
    plat::Application::instance().setExceptionHandler([](QObject *Sender, const std::exception &E) {
        if (F_Erro)
            F_Erro->Translate(Sender, E);
        else
            throw plat::Error(plat::messageOf(E)); // falls back to the plain box
    });
}

void freeErrorWindow() {
    // The handler is removed first, so no exception is routed to the window while it is being
    // freed. F_Erro is cleared before free for the same reason.
    plat::Application::instance().setExceptionHandler({});
    if (TF_Erro *Janela = F_Erro) {
        F_Erro = nullptr;
        Janela->free();
    }
}
