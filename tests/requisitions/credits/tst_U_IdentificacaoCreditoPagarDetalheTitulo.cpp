// The payment of a title against a credit, on the real screens: the
// amounts and accounts the finance parameters propose (on time, overdue by
// the weekday rule, fine and late interest, discounts before their date, a
// daily discount, expenses and a rebate, a title paid in part), one title
// against two credits, the payment cut to what is open today, the save
// refused when another user paid meanwhile, and the server's refusal of a title below
// zero, no finance parameters, the payment dialog's defaults and account
// checks, and a change of accounts. The server's clock stands on Monday
// 16/03/2026.

#include "C_PesquisaGlobal.h"
#include "CreditFixture.h"
#include "U_IdentificacaoCreditoPagarDetalheTitulo.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBText.h"
#include "windows/Button.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
const QString Now = QStringLiteral("2026-03-16 10:00:00");
// The credit the payments are made against: large enough for them all.
const int CreditId = 60;
const int SupplierId = 1003;
} // namespace

class tst_U_IdentificacaoCreditoPagarDetalheTitulo : public QObject {
    Q_OBJECT
    CreditFixture f;

    // The payment written for the title, as "bruto a1 a2 d1 d2 líquido"
    // and its four internal accounts ("-" for none).
    QStringList paymentOf(int addTitle) {
        const QString values = f.scalar(
            "SELECT valor_bruto || ' ' || acrescimo1 || ' ' || acrescimo2 || ' ' || desconto1"
            " || ' ' || desconto2 || ' ' || valor_liquido || ' ' ||"
            " coalesce(conta_acrescimo1::text, '-') || ' ' || coalesce(conta_acrescimo2::text, "
            "'-') || ' ' || coalesce(conta_desconto1::text, '-') || ' ' ||"
            " coalesce(conta_desconto2::text, '-')"
            " FROM dorva_fin.pagamento_fatura WHERE sequencial_titulo_pagar = $1",
            {QString::number(addTitle)});
        return values.split(u' ', Qt::SkipEmptyParts);
    }
    void writeOff(TF_IdentificacaoCreditoPagarDetalhe &d, int addTitle) {
        d.ComboBox1->setCurrentIndex(0);
        d.edPesquisa->setText(QString::number(addTitle));
        d.b_baixar->click();
    }
    static void type(plat::DBEdit *edit, const QString &text, QWidget *next) {
        // Back from a message box, the window takes the focus again first.
        edit->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(edit->window()));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        next->setFocus();
        QCoreApplication::processEvents();
    }
    // A title of the credit's supplier, due (first due) at the date given.
    void addTitle(int key, const QString &amount, const QString &due, const QString &extra = {}) {
        f.addTitle(key, SupplierId, QString::number(key), amount,
                   QStringLiteral("timestamp '%1'").arg(due), 1, extra);
    }

private slots:
    void initTestCase() {
        f.start();
        testdb::exec(f.lib->hostConnection(), "SET dorva.fixed_clock = '" + Now + "'");
        f.addCredit(CreditId, SupplierId, "10000.00", 1, "timestamp '2026-03-16 00:00:00'");
        f.openList();
    }
    void cleanupTestCase() { f.stop(); }

    void proposal_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("expected");
        QTest::newRow("on time, no charges") << "250.00"
                                             << "2026-03-20 00:00:00"
                                             << ""
                                             << "250.00 0.00 0.00 0.00 0.00 250.00 - - - -";
        // Fine 10,00 and 3 days x 0,50 into surcharge 1, with its account.
        QTest::newRow("overdue three days") << "300.00"
                                            << "2026-03-13 00:00:00"
                                            << "multa = 10, mora_diaria = 0.5"
                                            << "300.00 11.50 0.00 0.00 0.00 311.50 21 - - -";
        // On a Monday a Saturday or Sunday first due date counts from the
        // Monday: not overdue.
        QTest::newRow("due on Saturday, paid on Monday")
            << "300.00"
            << "2026-03-14 00:00:00"
            << "multa = 10, mora_diaria = 0.5"
            << "300.00 0.00 0.00 0.00 0.00 300.00 - - - -";
        QTest::newRow("due on Sunday, paid on Monday")
            << "300.00"
            << "2026-03-15 00:00:00"
            << "multa = 10, mora_diaria = 0.5"
            << "300.00 0.00 0.00 0.00 0.00 300.00 - - - -";
        QTest::newRow("percentage discount before its date")
            << "500.00"
            << "2026-04-10 00:00:00"
            << "data_desconto = '2026-03-20', desconto = 2, tipo_desconto = 'P'"
            << "500.00 0.00 0.00 10.00 0.00 490.00 - - 24 -";
        QTest::newRow("discount date passed")
            << "500.00"
            << "2026-04-10 00:00:00"
            << "data_desconto = '2026-03-15', desconto = 2, tipo_desconto = 'P'"
            << "500.00 0.00 0.00 0.00 0.00 500.00 - - - -";
        QTest::newRow("discount as an amount")
            << "500.00"
            << "2026-04-10 00:00:00"
            << "data_desconto = '2026-03-16 10:00', desconto = 7.5, tipo_desconto = 'V'"
            << "500.00 0.00 0.00 7.50 0.00 492.50 - - 24 -";
        // Five and a half days before the first due date at 0,10 a day.
        QTest::newRow("daily discount") << "100.00"
                                        << "2026-03-21 22:00:00"
                                        << "desconto_diario = 0.10"
                                        << "100.00 0.00 0.00 0.55 0.00 99.45 - - 24 -";
        QTest::newRow("expenses, interest and a rebate")
            << "100.00"
            << "2026-03-30 00:00:00"
            << "despesas = 2.5, valor_juros = 1, abatimento = 5"
            << "100.00 0.00 3.50 0.00 5.00 98.50 - 22 - 25";
    }
    void proposal() {
        QFETCH(QString, amount);
        QFETCH(QString, due);
        QFETCH(QString, extra);
        QFETCH(QString, expected);
        static int key = 600;
        const int t = ++key;
        addTitle(t, amount, due, extra);
        f.withIdentification(CreditId,
                             [&](TF_IdentificacaoCreditoPagarDetalhe &d) { writeOff(d, t); });
        QCOMPARE(paymentOf(t).join(u' '), expected);
        QCOMPARE(f.scalar("SELECT count(*) FROM dorva_fin.credito_pagar_identificado ci"
                          " JOIN dorva_fin.pagamento_fatura r USING (id_pagamento_fatura)"
                          " WHERE ci.id_credito_pagar = $1 AND r.sequencial_titulo_pagar = $2",
                          {QString::number(CreditId), QString::number(t)}),
                 QString("1"));
    }

    // What was paid of a title before the credit's date is no longer open.
    void paidInPart() {
        addTitle(650, "200.00", "2026-03-30 00:00:00");
        f.addPayment(650, 650, "50", 0, "2026-03-10");
        f.withIdentification(CreditId,
                             [&](TF_IdentificacaoCreditoPagarDetalhe &d) { writeOff(d, 650); });
        QCOMPARE(f.scalar("SELECT valor_bruto FROM dorva_fin.pagamento_fatura"
                          " WHERE sequencial_titulo_pagar = 650 AND id_pagamento_fatura <> 650"),
                 QString("150.00"));
    }

    // One title, two credits of different dates: the credit of today pays
    // it; at the older credit's date it still looks open, but nothing is
    // open of it today, so that write-off is refused naming the title.
    void twoCreditsOneTitle() {
        f.addCredit(61, SupplierId, "500.00", 1, "timestamp '2026-03-06 00:00:00'");
        addTitle(690, "100.00", "2026-03-30 00:00:00");
        f.withIdentification(CreditId,
                             [&](TF_IdentificacaoCreditoPagarDetalhe &d) { writeOff(d, 690); });
        f.withIdentification(61, [&](TF_IdentificacaoCreditoPagarDetalhe &d) {
            ModalAnswerer error("OK");
            writeOff(d, 690);
            QVERIFY(error.waitDone());
            QCOMPARE(error.text(),
                     QString("O título DUP-690 (chave 690) não tem valor em aberto!"));
            QCOMPARE(error.type(), QString("Error"));
            QCOMPARE(d.edPesquisa->text(), QString());
        });
        QCOMPARE(f.paymentsOfTitle(690), 1);
        QCOMPARE(f.scalar("SELECT pkg_titulo_pagar.valor_aberto(690)"), QString("0.00"));
        QCOMPARE(f.linkedPayments(61), 0);
    }

    // What is open today caps the payment proposed for a title paid in
    // part after the credit's date.
    void cappedAtTodaysOpenValue() {
        addTitle(691, "100.00", "2026-03-30 00:00:00");
        f.addPayment(691, 691, "70", 0, "2026-03-10");
        f.withIdentification(61, [&](TF_IdentificacaoCreditoPagarDetalhe &d) { writeOff(d, 691); });
        QCOMPARE(f.scalar("SELECT valor_bruto || ' ' || valor_liquido FROM"
                          " dorva_fin.pagamento_fatura WHERE sequencial_titulo_pagar = 691"
                          " AND id_pagamento_fatura <> 691"),
                 QString("30.00 30.00"));
    }

    // Another user pays part of the title while the dialog is open: the
    // gross the buyer typed is more than is open now, so the save refuses
    // naming both amounts and stores nothing; the dialog stays open with
    // what was typed and shows what is open now, and a gross within it
    // saves.
    void openValueFellMeanwhile_data() {
        QTest::addColumn<bool>("quick");
        QTest::newRow("detailed write-off") << false;
        QTest::newRow("quick write-off") << true;
    }
    void openValueFellMeanwhile() {
        QFETCH(bool, quick);
        const int title = quick ? 694 : 692;
        const QString key = QString::number(title);
        addTitle(title, "100.00", "2026-03-30 00:00:00");
        const QString refusal =
            QString("O título DUP-%1 (chave %1) tem hoje 40,00 em aberto, menos que o bruto de "
                    "%2 informado: outro usuário gravou um pagamento dele. Verifique o bruto!")
                .arg(key, quick ? "100,00" : "90,00");
        f.withIdentification(61, [&](TF_IdentificacaoCreditoPagarDetalhe &d) {
            d.ComboBox1->setCurrentIndex(0);
            d.edPesquisa->setText(key);
            if (quick) {
                // Paid between the title's reading and the payment's save.
                const auto before = d.Q_Titulo->beforePost;
                d.Q_Titulo->beforePost = [&](plat::Query &q) {
                    f.addPayment(title, title, "60", 0, "2026-03-16");
                    before(q);
                };
                ModalAnswerer error("OK");
                d.b_baixar->click();
                d.Q_Titulo->beforePost = before;
                QVERIFY(error.waitDone());
                QCOMPARE(error.text(), refusal);
                QCOMPARE(error.type(), QString("Error"));
                QVERIFY(!d.Q_Titulo->updatesPending());
                return;
            }
            ModalAnswerer payment([&](QWidget *modal) {
                auto &p = *qobject_cast<TF_IdentificacaoCreditoPagarDetalheTitulo *>(modal);
                QCOMPARE(p.DBEdit1->text(), QString("100,00"));
                type(p.DBEdit1, "90", p.DBEdit9);
                f.addPayment(title, title, "60", 0, "2026-03-16");
                ModalAnswerer error("OK");
                p.B_Grava->click();
                QVERIFY(error.waitDone());
                QCOMPARE(error.text(), refusal);
                QVERIFY(p.isVisible());
                QCOMPARE(p.DBEdit1->text(), QString("90,00"));
                QCOMPARE(p.DBText10->text(), QString("40,00"));
                QCOMPARE(f.paymentsOfTitle(title), 1);
                type(p.DBEdit1, "40", p.DBEdit9);
                p.B_Grava->click();
            });
            d.b_baixardetalhe->click();
            QVERIFY(payment.waitDone());
        });
        QCOMPARE(f.scalar("SELECT string_agg(valor_bruto || ' ' || valor_liquido, ', ')"
                          " FROM dorva_fin.pagamento_fatura WHERE sequencial_titulo_pagar = $1"
                          " AND id_pagamento_fatura <> $1",
                          {key}),
                 quick ? QString() : QString("40.00 40.00"));
        QCOMPARE(f.scalar("SELECT pkg_titulo_pagar.valor_aberto($1)", {key}),
                 quick ? QString("40.00") : QString("0.00"));
    }

    // Whoever writes a payment, the server refuses one that would take the
    // title below zero.
    void serverKeepsTitlesAtOrAboveZero() {
        addTitle(693, "100.00", "2026-03-30 00:00:00");
        f.addPayment(693, 693, "99.99", 0);
        QString state;
        try {
            testdb::exec(f.lib->hostConnection(),
                         "INSERT INTO dorva_fin.pagamento_fatura (id_pagamento_fatura,"
                         " sequencial_titulo_pagar, codigo_tipo_baixa, data, valor_bruto,"
                         " valor_liquido) VALUES (6931, 693, 1, dorva.sysdate(), 0.02, 0.02)");
        } catch (const testdb::DbError &e) {
            state = e.sqlState();
        }
        QCOMPARE(state, QString("23514"));
        testdb::exec(f.lib->hostConnection(),
                     "INSERT INTO dorva_fin.pagamento_fatura (id_pagamento_fatura,"
                     " sequencial_titulo_pagar, codigo_tipo_baixa, data, valor_bruto,"
                     " valor_liquido) VALUES (6931, 693, 1, dorva.sysdate(), 0.01, 0.01)");
        state.clear();
        try {
            testdb::exec(f.lib->hostConnection(),
                         "UPDATE dorva_fin.pagamento_fatura"
                         " SET valor_bruto = 1 WHERE id_pagamento_fatura = 6931");
        } catch (const testdb::DbError &e) {
            state = e.sqlState();
        }
        QCOMPARE(state, QString("23514"));
        QCOMPARE(f.scalar("SELECT pkg_titulo_pagar.valor_aberto(693)"), QString("0.00"));
    }

    void noParameters() {
        addTitle(660, "80.00", "2026-03-30 00:00:00");
        f.exec("UPDATE dorva_fin.parametros SET codigo_empresa = 7 WHERE codigo_empresa = 1");
        f.withIdentification(CreditId, [&](TF_IdentificacaoCreditoPagarDetalhe &d) {
            ModalAnswerer error("OK");
            writeOff(d, 660);
            QVERIFY(error.waitDone());
            QCOMPARE(error.text(), QString("Parâmetros Financeiros inexistente nesta empresa!"));
            QVERIFY(!d.Q_Titulo->isEditing());
        });
        f.exec("UPDATE dorva_fin.parametros SET codigo_empresa = 1 WHERE codigo_empresa = 7");
        QCOMPARE(f.paymentsOfTitle(660), 0);
    }

    // The detailed write-off: what the parameters let be typed, the
    // default account of a value typed, the last-level and existence
    // checks of the accounts, and the payment linked on saving.
    void dialog() {
        addTitle(670, "120.00", "2026-03-30 00:00:00");
        f.withIdentification(CreditId, [&](TF_IdentificacaoCreditoPagarDetalhe &d) {
            d.ComboBox1->setCurrentIndex(1);
            d.edPesquisa->setText("670");
            ModalAnswerer paymentOf([&](QWidget *modal) {
                auto &p = *qobject_cast<TF_IdentificacaoCreditoPagarDetalheTitulo *>(modal);
                QCOMPARE(p.windowTitle(), QString("Detalhes Pagamento"));
                QVERIFY(p.DBEdit1->isEnabled() && !p.DBEdit1->isReadOnly());
                // Surcharge 2's value may not be typed; its account may.
                QVERIFY(!p.DBEdit8->isEnabled());
                QVERIFY(p.DBEdit12->isEnabled());
                QCOMPARE(p.DBText4->text(), QString("120,00"));
                QCOMPARE(p.DBText12->text(), QString("120,00"));
                QCOMPARE(p.DBEdit11->text(), QString());

                type(p.DBEdit9, "5", p.DBEdit10);
                QCOMPARE(p.DBEdit13->text(), QString("4301"));
                QCOMPARE(p.DBText8->text(), QString("DESCONTOS OBTIDOS"));
                QCOMPARE(p.DBText12->text(), QString("115,00"));
                type(p.DBEdit9, "0", p.DBEdit10);
                QCOMPARE(p.DBEdit13->text(), QString());
                QCOMPARE(p.DBText8->text(), QString());

                type(p.DBEdit7, "4", p.DBEdit10);
                QCOMPARE(p.DBEdit11->text(), QString("3301"));
                type(p.DBEdit11, "3300", p.DBEdit10);
                QCOMPARE(p.DBText6->text(), QString("DESPESAS FINANCEIRAS"));
                for (const auto &[account, message] :
                     {std::pair{"3300", "A conta acréscimo 1 não é do último nível !"},
                      std::pair{"9999", "A conta acréscimo 1 não existe nesta empresa !"}}) {
                    type(p.DBEdit11, QString::fromUtf8(account), p.DBEdit10);
                    ModalAnswerer error("OK");
                    p.B_Grava->click();
                    QVERIFY(error.waitDone());
                    QCOMPARE(error.text(), QString::fromUtf8(message));
                    QVERIFY(p.isVisible());
                }
                QCOMPARE(f.paymentsOfTitle(670), 0);
                type(p.DBEdit11, "3302", p.DBEdit10);
                p.B_Grava->click();
            });
            d.b_baixardetalhe->click();
            QVERIFY(paymentOf.waitDone());
            QCOMPARE(d.DBText11->text().isEmpty(), false);
        });
        QCOMPARE(paymentOf(670).join(u' '), QString("120.00 4.00 0.00 0.00 0.00 124.00 22 - - -"));
        QCOMPARE(f.scalar("SELECT count(*) FROM dorva_fin.credito_pagar_identificado ci"
                          " JOIN dorva_fin.pagamento_fatura r USING (id_pagamento_fatura)"
                          " WHERE r.sequencial_titulo_pagar = 670"),
                 QString("1"));
    }

    // Changing the accounts of a payment: its values stay as they are.
    void changeAccounts() {
        addTitle(680, "300.00", "2026-03-13 00:00:00", "multa = 10, mora_diaria = 0.5");
        f.withIdentification(CreditId, [&](TF_IdentificacaoCreditoPagarDetalhe &d) {
            writeOff(d, 680);
            QVERIFY(d.Q_Titulo->locate("SEQUENCIAL_TITULO_PAGAR", 680));
            ModalAnswerer paymentOf([&](QWidget *modal) {
                auto &p = *qobject_cast<TF_IdentificacaoCreditoPagarDetalheTitulo *>(modal);
                QVERIFY(!p.DBEdit1->isEnabled());
                QVERIFY(p.DBEdit7->isReadOnly());
                QCOMPARE(p.DBEdit11->text(), QString("3301"));
                // The search lists last-level accounts of the company only.
                ModalAnswerer lookup([&](QWidget *search) {
                    QStringList accounts;
                    plat::Query &q = *F_PesquisaGlobal->Query;
                    for (q.first(); !q.eof(); q.next())
                        accounts << q.field(1).asString();
                    QVERIFY(accounts.contains("3302"));
                    QVERIFY(!accounts.contains("3300"));
                    QVERIFY(!accounts.contains("7101"));
                    QVERIFY(q.locate(q.field(1).fieldName(), 3302));
                    search->findChild<QAbstractButton *>("B_OK")->click();
                });
                p.b_ca1->click();
                QVERIFY(lookup.waitDone());
                QCOMPARE(p.DBEdit11->text(), QString("3302"));
                QCOMPARE(p.DBText6->text(), QString("DESPESAS BANCÁRIAS"));
                p.B_Grava->click();
            });
            d.b_modifica->click();
            QVERIFY(paymentOf.waitDone());
        });
        QCOMPARE(paymentOf(680).join(u' '), QString("300.00 11.50 0.00 0.00 0.00 311.50 22 - - -"));
    }
};

QTEST_MAIN(tst_U_IdentificacaoCreditoPagarDetalheTitulo)
#include "tst_U_IdentificacaoCreditoPagarDetalheTitulo.moc"
