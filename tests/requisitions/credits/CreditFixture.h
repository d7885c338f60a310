#pragma once

// What the supplier-credit tests share: the credit list shown on a loaded
// library, fixture credits and titles written as the admin, and the credit
// identification opened from the list and driven from inside its modal
// loop.

#include "LibraryFixture.h"
#include "ModalAnswerer.h"
#include "TestDb.h"
#include "U_IdentificacaoCreditoPagar.h"
#include "U_IdentificacaoCreditoPagarDetalhe.h"
#include "app/Application.h"
#include "data/Query.h"
#include "dbcontrols/DBDateEdit.h"
#include "windows/ToolButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

class CreditFixture {
public:
    LibraryFixture *lib = nullptr;
    QTimer m_errorWatch;
    plat::FormPtr<TF_IdentificacaoCreditoPagar> list;

    void start() {
        lib = new LibraryFixture();
        lib->sync();
        // An error that reaches the error window fails the test at once
        // instead of waiting there.
        QObject::connect(&m_errorWatch, &QTimer::timeout, [] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QLatin1String("F_Erro") || !w->isVisible())
                    continue;
                QString text;
                for (QPlainTextEdit *memo : w->findChildren<QPlainTextEdit *>())
                    text += memo->toPlainText() + u' ';
                qWarning().noquote() << "error window:" << text;
                w->close();
            }
            // After a failed check nothing waits on a window left open.
            if (QTest::currentTestFailed()) {
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    if (auto *no = modal->findChild<QAbstractButton *>(QStringLiteral("No")))
                        no->click();
                    else
                        modal->close();
                }
            }
        });
        m_errorWatch.start(200);
    }
    void stop() {
        list.reset();
        delete lib;
        lib = nullptr;
    }

    // The list shown over every credit of the last year, both states.
    void openList() {
        list = plat::makeForm<TF_IdentificacaoCreditoPagar>(&plat::Application::instance());
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        const QDate today = QDate::fromString(
            testdb::scalar(lib->hostConnection(), "SELECT to_char(dorva.sysdate(), 'YYYY-MM-DD')"),
            Qt::ISODate);
        list->AdrockDateTimeEdit1->setDate(today.addDays(-365));
        list->AdrockDateTimeEdit2->setDate(today.addDays(365));
        list->CheckBox2->setChecked(true);
        list->b_executa->click();
    }
    // The list's current row on the credit.
    void goTo(int credit) {
        list->b_executa->click();
        QVERIFY(list->Q_Credito->locate("ID_CREDITO_PAGAR", credit));
    }

    // Opens the identification of the credit from the list ("&Detalhes"),
    // runs the actions on it and closes it with "Sair".
    void
    withIdentification(int credit,
                       const std::function<void(TF_IdentificacaoCreditoPagarDetalhe &)> &actions) {
        goTo(credit);
        ModalAnswerer identification([&](QWidget *modal) {
            auto &d = *qobject_cast<TF_IdentificacaoCreditoPagarDetalhe *>(modal);
            actions(d);
            if (d.isVisible())
                d.B_Sair->click();
        });
        list->B_Altera->click();
        QVERIFY(identification.waitDone());
    }

    void exec(const QString &sql, const QStringList &params = {}) {
        testdb::exec(lib->admin(), sql, params);
    }
    QString scalar(const QString &sql, const QStringList &params = {}) {
        return testdb::scalar(lib->admin(), sql, params);
    }

    // A credit of company 1 from a return to the supplier, in the currency
    // (1 reais, 2 dollars), dated as the SQL expression says.
    void addCredit(int id, int supplier, const QString &amount, int currency = 1,
                   const QString &date = QStringLiteral("dorva.sysdate() - 1")) {
        exec(QStringLiteral("INSERT INTO dorva_mat.nota_saida (sequencial_nota_saida, "
                            "codigo_empresa, numero_nota_saida, data_emissao, codigo_indice)"
                            " VALUES ($1, 1, $3, ") +
                 date + QStringLiteral(", $2)"),
             {QString::number(id), QString::number(currency), QString::number(9000 + id)});
        exec("INSERT INTO dorva_mat.nota_devolucao (id_nota_devolucao, sequencial_nota_saida,"
             " numero_nota_saida, codigo_fornecedor) VALUES ($1, $1, $3, $2)",
             {QString::number(id), QString::number(supplier), QString::number(9000 + id)});
        exec(QStringLiteral("INSERT INTO dorva_fin.credito_pagar (id_credito_pagar, "
                            "codigo_fornecedor, valor, data, codigo_tipo_baixa, id_nota_devolucao)"
                            " VALUES ($1, $2, $3, ") +
                 date + QStringLiteral(", 1, $1)"),
             {QString::number(id), QString::number(supplier), amount});
    }
    // An open title of company 1; extra: "column = value, ..." to update.
    void addTitle(int key, int supplier, const QString &number, const QString &amount,
                  const QString &due, int currency = 1, const QString &extra = {}) {
        exec(QStringLiteral("INSERT INTO dorva_fin.titulo_pagar (sequencial_titulo_pagar, "
                            "codigo_empresa, codigo_empresa_local, codigo_fornecedor, "
                            "codigo_indice, sequencial_especie_titulo, numero_titulo, "
                            "numero_titulo_banco, data_emissao, data_vencimento, "
                            "data_vencimento_original, valor)"
                            " VALUES ($1, 1, 1, $2, $3, 1, $4::text, 'B' || $4::text, ") +
                 due + QStringLiteral(" - 30, ") + due + QStringLiteral(", ") + due +
                 QStringLiteral(", $5)"),
             {QString::number(key), QString::number(supplier), QString::number(currency), number,
              amount});
        if (!extra.isEmpty())
            exec(QStringLiteral("UPDATE dorva_fin.titulo_pagar SET ") + extra +
                     QStringLiteral(" WHERE sequencial_titulo_pagar = $1"),
                 {QString::number(key)});
    }
    // A payment of the title written as another program does, linked to the
    // credit unless that is 0.
    void addPayment(int id, int title, const QString &amount, int credit,
                    const QString &date = QStringLiteral("today")) {
        exec("INSERT INTO dorva_fin.pagamento_fatura (id_pagamento_fatura,"
             " sequencial_titulo_pagar, codigo_tipo_baixa, data, valor_bruto, valor_liquido)"
             " VALUES ($1, $2, 1, $4::timestamp, $3, $3)",
             {QString::number(id), QString::number(title), amount, date});
        if (credit != 0)
            exec("INSERT INTO dorva_fin.credito_pagar_identificado (id_credito_pagar_identificado,"
                 " id_credito_pagar, id_pagamento_fatura) VALUES ($1, $2, $1)",
                 {QString::number(id), QString::number(credit)});
    }
    int linkedPayments(int credit) {
        return scalar("SELECT count(*) FROM dorva_fin.credito_pagar_identificado"
                      " WHERE id_credito_pagar = $1",
                      {QString::number(credit)})
            .toInt();
    }
    int paymentsOfTitle(int title) {
        return scalar("SELECT count(*) FROM dorva_fin.pagamento_fatura"
                      " WHERE sequencial_titulo_pagar = $1",
                      {QString::number(title)})
            .toInt();
    }
    // "" while pending; the date and user once identified.
    QString stamp(int credit) {
        return scalar("SELECT to_char(data_identificacao, 'YYYY-MM-DD') || ' ' ||"
                      " usuario_identificacao FROM dorva_fin.credito_pagar"
                      " WHERE id_credito_pagar = $1",
                      {QString::number(credit)});
    }
};
