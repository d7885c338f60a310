#pragma once

// What the requisition screens' tests share: a loaded library on a fresh
// database, the requisition list shown on it, its detail driven inside its
// own modal loop, boxes answered and silent aborts caught.

#include "LibraryFixture.h"
#include "ModalAnswerer.h"
#include "TestDb.h"
#include "U_Detalhe_Solicitacao_Compra2_Novo.h"
#include "U_Solicitacao_Compra2_Novo.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Query.h"
#include "dbcontrols/DBEdit.h"
#include "windows/ToolButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QtTest>
#include <functional>

namespace requisicao {

// True when work stopped with the silent abort (after its own box).
inline bool aborta(const std::function<void()> &work) {
    try {
        work();
    } catch (const plat::SilentAbort &) {
        return true;
    }
    return false;
}

// The detail's record left without changes and the window closed, so no
// question is asked.
inline void descarta(TF_Detalhe_Solicitacao_Compra2_Novo &detalhe) {
    if (plat::Query *q = detalhe.MainTable) {
        if (q->isEditing())
            q->cancel();
        q->cancelUpdates();
    }
    if (detalhe.isVisible())
        detalhe.close();
}

// Opens the detail with abre (a button of the list) and runs work inside
// its modal loop; the window is closed afterwards whatever work did,
// discarding what it left unsaved. False when the detail never showed.
inline bool noDetalhe(const std::function<void()> &abre,
                      const std::function<void(TF_Detalhe_Solicitacao_Compra2_Novo &)> &work) {
    bool mostrou = false;
    ModalAnswerer answer([&](QWidget *modal) {
        auto *detalhe = qobject_cast<TF_Detalhe_Solicitacao_Compra2_Novo *>(modal);
        if (!detalhe)
            throw std::runtime_error("the requisition detail did not show");
        mostrou = true;
        struct Fecha {
            TF_Detalhe_Solicitacao_Compra2_Novo &d;
            ~Fecha() {
                if (d.isVisible())
                    descarta(d);
            }
        } fecha{*detalhe};
        work(*detalhe);
    });
    abre();
    return mostrou && answer.error().isEmpty();
}

// The box the work shows, answered with button; its text ("" when the
// work showed none).
inline QString respondendo(const QString &button, const std::function<void()> &work,
                           bool *abortou = nullptr) {
    ModalAnswerer answer(button);
    const bool parou = aborta(work);
    if (abortou)
        *abortou = parou;
    if (answer.answered() == 0) {
        answer.takeError();
        return {};
    }
    return answer.text();
}

// A loaded library on its own database, its host connection synced.
class Base {
public:
    Base() {
        m_lib = new LibraryFixture();
        m_lib->sync();
    }
    ~Base() {
        fechaLista();
        delete m_lib;
    }

    PGconn *admin() { return m_lib->admin(); }
    PGconn *host() { return m_lib->hostConnection(); }
    QString valor(const QString &sql, const QStringList &params = {}) {
        return testdb::scalar(admin(), sql, params);
    }
    void exec(const QString &sql, const QStringList &params = {}) {
        testdb::exec(admin(), sql, params);
    }
    void config(const QString &set) { exec("UPDATE dorva.config_dorva SET " + set); }

    TF_Solicitacao_Compra2_Novo *lista() { return m_lista; }
    TF_Detalhe_Solicitacao_Compra2_Novo *detalhe() { return F_Detalhe_Solicitacao_Compra2_Novo; }
    plat::Query &q() { return *m_lista->Q_Solicitacao_Compra; }

    // A fresh list, shown.
    TF_Solicitacao_Compra2_Novo *abreLista() {
        fechaLista();
        m_lista = plat::createForm<TF_Solicitacao_Compra2_Novo>(&plat::Application::instance());
        m_lista->show();
        QCoreApplication::processEvents();
        return m_lista;
    }
    void fechaLista() {
        if (m_lista)
            m_lista->free();
        m_lista = nullptr;
    }
    // Every status ticked and the list run again.
    void todas() {
        for (QCheckBox *b : m_lista->findChildren<QCheckBox *>())
            b->setChecked(true);
        m_lista->b_executa->click();
    }
    bool seleciona(int numero) { return q().locate(QStringLiteral("NUMERO_SOLICITACAO"), numero); }

private:
    LibraryFixture *m_lib = nullptr;
    TF_Solicitacao_Compra2_Novo *m_lista = nullptr;
};

} // namespace requisicao
