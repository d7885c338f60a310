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

namespace requisitiontest {

// True when work stopped with the silent abort (after its own box).
inline bool aborts(const std::function<void()> &work) {
    try {
        work();
    } catch (const plat::SilentAbort &) {
        return true;
    }
    return false;
}

// The detail's record left without changes and the window closed, so no
// question is asked.
inline void discard(TF_Detalhe_Solicitacao_Compra2_Novo &detailForm) {
    if (plat::Query *q = detailForm.MainTable) {
        if (q->isEditing())
            q->cancel();
        q->cancelUpdates();
    }
    if (detailForm.isVisible())
        detailForm.close();
}

// Opens the detail with abre (a button of the list) and runs work inside
// its modal loop; the window is closed afterwards whatever work did,
// discarding what it left unsaved. False when the detail never showed.
inline bool inDetail(const std::function<void()> &open,
                     const std::function<void(TF_Detalhe_Solicitacao_Compra2_Novo &)> &work) {
    bool shown = false;
    ModalAnswerer answer([&](QWidget *modal) {
        auto *detailForm = qobject_cast<TF_Detalhe_Solicitacao_Compra2_Novo *>(modal);
        if (!detailForm)
            throw std::runtime_error("the requisition detail did not show");
        shown = true;
        struct Close {
            TF_Detalhe_Solicitacao_Compra2_Novo &d;
            ~Close() {
                if (d.isVisible())
                    discard(d);
            }
        } close{*detailForm};
        work(*detailForm);
    });
    open();
    return shown && answer.error().isEmpty();
}

// The box the work shows, answered with button; its text ("" when the
// work showed none).
inline QString answering(const QString &button, const std::function<void()> &work,
                         bool *aborted = nullptr) {
    ModalAnswerer answer(button);
    const bool stopped = aborts(work);
    if (aborted)
        *aborted = stopped;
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
        closeList();
        delete m_lib;
    }

    PGconn *admin() { return m_lib->admin(); }
    PGconn *host() { return m_lib->hostConnection(); }
    QString scalar(const QString &sql, const QStringList &params = {}) {
        return testdb::scalar(admin(), sql, params);
    }
    void exec(const QString &sql, const QStringList &params = {}) {
        testdb::exec(admin(), sql, params);
    }
    void config(const QString &set) { exec("UPDATE dorva.config_dorva SET " + set); }

    TF_Solicitacao_Compra2_Novo *shownList() { return m_list; }
    TF_Detalhe_Solicitacao_Compra2_Novo *detailForm() { return F_Detalhe_Solicitacao_Compra2_Novo; }
    plat::Query &q() { return *m_list->Q_Solicitacao_Compra; }
    // Drops the record being edited and every change not yet applied.
    void discardEdits() {
        if (q().isEditing())
            q().cancel();
        q().cancelUpdates();
    }

    // A fresh list, shown.
    TF_Solicitacao_Compra2_Novo *openList() {
        closeList();
        m_list = plat::createForm<TF_Solicitacao_Compra2_Novo>(&plat::Application::instance());
        m_list->show();
        QCoreApplication::processEvents();
        return m_list;
    }
    void closeList() {
        if (m_list)
            m_list->free();
        m_list = nullptr;
    }
    // Every status ticked and the list run again.
    void tickAllStatuses() {
        for (QCheckBox *b : m_list->findChildren<QCheckBox *>())
            b->setChecked(true);
        m_list->b_executa->click();
    }
    bool locateNumber(int numero) {
        return q().locate(QStringLiteral("NUMERO_SOLICITACAO"), numero);
    }

private:
    LibraryFixture *m_lib = nullptr;
    TF_Solicitacao_Compra2_Novo *m_list = nullptr;
};

} // namespace requisitiontest
