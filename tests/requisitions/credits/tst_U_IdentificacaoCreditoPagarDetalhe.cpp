// The credit identification opened from the credit list, on the real
// screen: write-offs by each criterion until the credit is identified,
// the stamp cleared by a deletion, the refusals (another supplier, another
// currency, no such title, an ambiguous number), the over-credit refusal
// and the close it blocks, a write-off only on Enter or the button, a
// credit of a company no longer permitted, and the viewer that writes
// nothing.

#include "C_PesquisaGlobal2.h"
#include "CreditFixture.h"
#include "U_DORVA.h"
#include "U_IdentificacaoCreditoPagarDetalheTitulo.h"
#include "dbcontrols/DBText.h"
#include "windows/Button.h"
#include "windows/MenuItem.h"

#include <QComboBox>
#include <QLineEdit>

class tst_U_IdentificacaoCreditoPagarDetalhe : public QObject {
    Q_OBJECT
    CreditFixture f;

    // Writes the search text off with Enter, as the user does.
    static void writeOffWithEnter(TF_IdentificacaoCreditoPagarDetalhe &d, int criterion,
                                  const QString &text) {
        d.ComboBox1->setCurrentIndex(criterion);
        d.edPesquisa->setFocus();
        d.edPesquisa->setText(text);
        QTest::keyClick(d.edPesquisa, Qt::Key_Return);
    }

private slots:
    void initTestCase() {
        f.start();
        // Rolamentos Paraná: a credit of 100,00 and titles of 60,00 and
        // 40,00, one of 150,00 and two instalments sharing a number.
        f.addCredit(50, 1002, "100.00");
        f.addTitle(501, 1002, "7001/1", "60.00", "dorva.sysdate() + 10");
        f.addTitle(502, 1002, "7001/2", "40.00", "dorva.sysdate() + 40");
        f.addTitle(503, 1002, "7002/1", "150.00", "dorva.sysdate() + 20");
        f.addTitle(504, 1002, "7003", "10.00", "dorva.sysdate() + 20");
        f.addTitle(505, 1002, "7003", "15.00", "dorva.sysdate() + 50");
        // A title of another company, never seen.
        f.exec("INSERT INTO dorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa,"
               " codigo_empresa_local, codigo_fornecedor, codigo_indice, "
               "sequencial_especie_titulo, numero_titulo, data_emissao, data_vencimento,"
               " data_vencimento_original, valor) VALUES (506, 2, 2, 1002, 1, 1, '7004',"
               " current_date, current_date, current_date, 5)");
        f.openList();
    }
    void cleanupTestCase() { f.stop(); }

    // The header shows the list's credit, the grid its payments.
    void header() {
        f.withIdentification(2, [](TF_IdentificacaoCreditoPagarDetalhe &d) {
            QCOMPARE(d.windowTitle(), QString("Detalhes Crédito Fornecedor"));
            QVERIFY(d.B_Grava->isHidden() && !d.B_Grava->isEnabled());
            QVERIFY(d.B_Novo->isHidden());
            QCOMPARE(d.ComboBox1->currentText(), QString("Chave"));
            QVERIFY(!d.b_baixar->isEnabled());
            QCOMPARE(d.findChild<plat::DBText *>("DBText3")->text(),
                     QString("Ferragens Progresso Ltda"));
            QCOMPARE(d.findChild<plat::DBText *>("DBText8")->text(), QString("500,00"));
            QCOMPARE(d.findChild<plat::DBText *>("DBText10")->text(), QString("300,00"));
            QCOMPARE(d.Q_Titulo->recordCount(), 1);
            QCOMPARE(d.Q_Titulo->fieldByName("NUMERO_TITULO").asString(), QString("3301/1"));
            QCOMPARE(d.DBText11->text(), QString("200,00"));
            QVERIFY(d.focusWidget() == d.edPesquisa);
        });
    }

    // 60,00 then 40,00 identify the credit of 100,00, stamped today by the
    // user; deleting a payment clears the stamp again.
    void identifiedAtValue() {
        const QString today = f.scalar("SELECT to_char(dorva.sysdate(), 'YYYY-MM-DD')");
        f.withIdentification(50, [&](TF_IdentificacaoCreditoPagarDetalhe &d) {
            writeOffWithEnter(d, 1, "7001/1");
            QCOMPARE(d.Q_Titulo->recordCount(), 1);
            QCOMPARE(d.edPesquisa->text(), QString());
            QCOMPARE(f.stamp(50), QString());
            QCOMPARE(d.credit().fieldByName("VALOR_PENDENTE").asFloat(), 40.0);
            writeOffWithEnter(d, 2, "B7001/2");
            QCOMPARE(d.Q_Titulo->recordCount(), 2);
            QCOMPARE(d.DBText11->text(), QString("100,00"));
            QCOMPARE(f.stamp(50), today + " COMPRADOR");
            QCOMPARE(d.credit().fieldByName("VALOR_PENDENTE").asFloat(), 0.0);
            // No question on closing: the credit row holds no change.
        });
        QCOMPARE(f.linkedPayments(50), 2);
        QCOMPARE(f.list->Q_Credito->fieldByName("SITUACAO").asString(), QString("Identificado"));

        f.withIdentification(50, [&](TF_IdentificacaoCreditoPagarDetalhe &d) {
            QVERIFY(d.Q_Titulo->locate("SEQUENCIAL_TITULO_PAGAR", 502));
            ModalAnswerer yes("Yes");
            d.b_exclui->click();
            QVERIFY(yes.waitDone());
            QCOMPARE(yes.text(), QString("Deseja excluir registro?"));
            QCOMPARE(d.Q_Titulo->recordCount(), 1);
            QCOMPARE(f.stamp(50), QString());
        });
        QCOMPARE(f.linkedPayments(50), 1);
        QCOMPARE(f.paymentsOfTitle(502), 0);
        QCOMPARE(f.list->Q_Credito->fieldByName("VALOR_PENDENTE").asFloat(), 40.0);
        QCOMPARE(f.list->Q_Credito->fieldByName("SITUACAO").asString(), QString("Pendente"));
    }

    void refusals_data() {
        QTest::addColumn<int>("creditId");
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("another supplier's title")
            << 50 << 0 << "102"
            << "Este título não pertence ao fornecedor do crédito !";
        QTest::newRow("another currency") << 2 << 0 << "105"
                                          << "Título pagar de moeda diferente do crédito !";
        QTest::newRow("no such key") << 50 << 0 << "999999"
                                     << "Título pagar inexistente nesta empresa!";
        QTest::newRow("a key that is no number") << 50 << 0 << "7001/1"
                                                 << "Título pagar inexistente nesta empresa!";
        QTest::newRow("a paid title") << 2 << 0 << "101"
                                      << "Título pagar inexistente nesta empresa!";
        QTest::newRow("another company's title") << 50 << 1 << "7004"
                                                 << "Título pagar inexistente nesta empresa!";
        QTest::newRow("a number two titles share")
            << 50 << 1 << "7003"
            << "Mais de um título pagar atende a este critério! Informe a chave do título.";
    }
    // Each refusal clears the search text and writes nothing.
    void refusals() {
        QFETCH(int, creditId);
        QFETCH(int, criterion);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const int before = f.linkedPayments(creditId);
        const QString written = f.scalar("SELECT count(*) FROM dorva_fin.pagamento_fatura");
        f.withIdentification(creditId, [&](TF_IdentificacaoCreditoPagarDetalhe &d) {
            const int rows = d.Q_Titulo->recordCount();
            ModalAnswerer error("OK");
            writeOffWithEnter(d, criterion, text);
            QVERIFY(error.waitDone());
            QCOMPARE(error.text(), message);
            QCOMPARE(error.type(), QString("Error"));
            QCOMPARE(d.edPesquisa->text(), QString());
            QCOMPARE(d.Q_Titulo->recordCount(), rows);
            QVERIFY(!d.Q_Titulo->isEditing());
        });
        QCOMPARE(f.linkedPayments(creditId), before);
        QCOMPARE(f.scalar("SELECT count(*) FROM dorva_fin.pagamento_fatura"), written);
    }

    // A write-off past the credit's value is refused before anything is
    // written; the other instalment then fits.
    void pastTheCredit() {
        f.withIdentification(50, [&](TF_IdentificacaoCreditoPagarDetalhe &d) {
            ModalAnswerer error("OK");
            writeOffWithEnter(d, 1, "7002/1");
            QVERIFY(error.waitDone());
            QCOMPARE(
                error.text(),
                QString("ATENÇÃO: O Total líquido dos títulos, ultrapassa o valor do crédito !"));
            QCOMPARE(d.Q_Titulo->recordCount(), 1);
            QVERIFY(!d.Q_Titulo->updatesPending());
        });
        QCOMPARE(f.paymentsOfTitle(503), 0);
        QCOMPARE(f.linkedPayments(50), 1);
    }

    // The check reads the credit as it stands when the payment is saved:
    // a payment another user linked meanwhile counts.
    void anotherUsersPayment() {
        f.addCredit(54, 1002, "100.00");
        f.addTitle(541, 1002, "7041/1", "60.00", "dorva.sysdate() + 10");
        f.addTitle(542, 1002, "7041/2", "50.00", "dorva.sysdate() + 10");
        f.withIdentification(54, [&](TF_IdentificacaoCreditoPagarDetalhe &d) {
            QCOMPARE(d.Q_Titulo->recordCount(), 0);
            f.addPayment(541, 541, "60", 54);
            ModalAnswerer error("OK");
            writeOffWithEnter(d, 0, "542");
            QVERIFY(error.waitDone());
            QCOMPARE(
                error.text(),
                QString("ATENÇÃO: O Total líquido dos títulos, ultrapassa o valor do crédito !"));
        });
        QCOMPARE(f.paymentsOfTitle(542), 0);
        QCOMPARE(f.linkedPayments(54), 1);
    }

    void titleSearch_data() {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("key") << 0 << "501";
        QTest::newRow("title number") << 1 << "7001/1";
        QTest::newRow("bank number") << 2 << "B7001/1";
    }
    // F3 in the search text lists the open titles of the credit's
    // supplier, currency and company; the chosen one's key or number, by
    // the criterion, goes into the search text.
    void titleSearch() {
        QFETCH(int, criterion);
        QFETCH(QString, chosen);
        f.withIdentification(50, [&](TF_IdentificacaoCreditoPagarDetalhe &d) {
            d.ComboBox1->setCurrentIndex(criterion);
            QStringList keys;
            ModalAnswerer search([&](QWidget *modal) {
                plat::Query &q = *F_PesquisaGlobal2->Query;
                for (q.first(); !q.eof(); q.next())
                    keys << q.field(0).asString();
                QVERIFY(q.locate(q.field(0).fieldName(), 501));
                modal->findChild<QAbstractButton *>("B_OK")->click();
            });
            d.edPesquisa->setFocus();
            QTest::keyClick(d.edPesquisa, Qt::Key_F3);
            QVERIFY(search.waitDone());
            for (const char *own : {"301", "501", "502", "503", "504", "505"})
                QVERIFY2(keys.contains(own), own);
            // Another company's, another supplier's, a paid one.
            for (const char *other : {"506", "102", "101"})
                QVERIFY2(!keys.contains(other), other);
            QCOMPARE(d.edPesquisa->text(), chosen);
            d.edPesquisa->clear();
        });
    }

    // A total above the value (written by another way) keeps the window
    // open until a payment goes.
    void closeBlocked() {
        f.addPayment(900, 503, "150", 50);
        f.withIdentification(50, [&](TF_IdentificacaoCreditoPagarDetalhe &d) {
            ModalAnswerer error("OK");
            d.B_Sair->click();
            QVERIFY(error.waitDone());
            QCOMPARE(
                error.text(),
                QString("ATENÇÃO: O Total líquido dos títulos, ultrapassa o valor do crédito !"));
            QVERIFY(d.isVisible());
            QVERIFY(d.Q_Titulo->locate("ID_PAGAMENTO_FATURA", 900));
            ModalAnswerer yes("Yes");
            d.b_exclui->click();
            QVERIFY(yes.waitDone());
        });
        QCOMPARE(f.paymentsOfTitle(503), 0);
    }

    // Leaving the search text writes nothing; Enter and the button do.
    void onlyEnterOrButton() {
        f.addCredit(51, 1002, "500.00");
        f.addTitle(511, 1002, "7011/1", "20.00", "dorva.sysdate() + 10");
        f.addTitle(512, 1002, "7011/2", "30.00", "dorva.sysdate() + 10");
        f.withIdentification(51, [&](TF_IdentificacaoCreditoPagarDetalhe &d) {
            d.edPesquisa->setFocus();
            QTest::keyClicks(d.edPesquisa, "511");
            QVERIFY(d.b_baixar->isEnabled());
            QVERIFY(d.b_baixardetalhe->isEnabled());
            d.ComboBox1->setFocus();
            QCoreApplication::processEvents();
            QCOMPARE(f.linkedPayments(51), 0);
            d.edPesquisa->setFocus();
            QTest::keyClick(d.edPesquisa, Qt::Key_Return);
            QCOMPARE(f.linkedPayments(51), 1);
            d.edPesquisa->setText("512");
            d.b_baixar->click();
            QCOMPARE(f.linkedPayments(51), 2);
            QVERIFY(!d.b_baixar->isEnabled());
            // Leaving an empty text writes nothing either.
            d.ComboBox1->setFocus();
            QCOMPARE(f.linkedPayments(51), 2);
        });
    }

    // A credit of a company the user may no longer use (another session
    // took it away while it was listed) takes no payment.
    void companyNoLongerPermitted() {
        f.addCredit(58, 1002, "100.00");
        f.exec(
            "UPDATE dorva_mat.nota_saida SET codigo_empresa = 2 WHERE sequencial_nota_saida = 58");
        f.exec("INSERT INTO dorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa,"
               " codigo_empresa_local, codigo_fornecedor, codigo_indice, "
               "sequencial_especie_titulo, numero_titulo, data_emissao, data_vencimento,"
               " data_vencimento_original, valor) VALUES (581, 1, 2, 1002, 1, 1, '7058',"
               " current_date, current_date, current_date, 50)");
        f.withIdentification(58, [&](TF_IdentificacaoCreditoPagarDetalhe &d) {
            f.exec("DELETE FROM dorva.empresa_usuario WHERE usuario = 'COMPRADOR'"
                   " AND codigo_empresa = 2");
            ModalAnswerer error("OK");
            writeOffWithEnter(d, 0, "581");
            QVERIFY(error.waitDone());
            QCOMPARE(error.text(),
                     QString("Usuário não tem Permissão para esta Empresa! - Verifique!"));
            QVERIFY(!d.Q_Titulo->updatesPending());
        });
        QCOMPARE(f.paymentsOfTitle(581), 0);
        QCOMPARE(f.linkedPayments(58), 0);
        // Nor is it listed any more.
        f.list->b_executa->click();
        QVERIFY(!f.list->Q_Credito->locate("ID_CREDITO_PAGAR", 58));
        f.exec("INSERT INTO dorva.empresa_usuario VALUES ('COMPRADOR', 2)");
        f.list->b_executa->click();
        QVERIFY(f.list->Q_Credito->locate("ID_CREDITO_PAGAR", 58));
    }

    // Looked at only (as the quotation's credits window and a user
    // without the update right open it), nothing is written whatever is
    // pressed.
    void viewer_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("viewer") << 0;
        QTest::newRow("no update right") << 1;
        QTest::newRow("controls locked by the caller") << 2;
    }
    void viewer() {
        QFETCH(int, mode);
        const bool noRight = mode == 1;
        const int creditId = 55 + mode;
        f.addCredit(creditId, 1002, "100.00");
        const QString written = f.scalar("SELECT count(*) FROM dorva_fin.pagamento_fatura");
        auto pressEverything = [&](TF_IdentificacaoCreditoPagarDetalhe &d) {
            QVERIFY(d.isViewer());
            d.edPesquisa->setText("501");
            d.b_baixar->click();
            d.b_baixardetalhe->click();
            d.b_modifica->click();
            d.b_exclui->click();
            d.Modifica1->click();
            d.Exclui1->click();
            d.b_baixarClick(nullptr);
            d.b_baixardetalheClick(nullptr);
            d.b_titulosClick(nullptr);
            QTest::keyClick(&d, Qt::Key_Return);
            QTest::keyClick(&d, Qt::Key_F3);
            d.B_Sair->click();
        };
        if (noRight) {
            f.exec("UPDATE dorva.direito_usuario SET no_update = 1 WHERE usuario = 'COMPRADOR'");
            f.list.reset();
            f.openList();
            QCOMPARE(f.list->B_Altera->caption(), QString("&Visualiza"));
            f.withIdentification(creditId, pressEverything);
            f.exec("UPDATE dorva.direito_usuario SET no_update = 0 WHERE usuario = 'COMPRADOR'");
            f.list.reset();
            f.openList();
        } else {
            f.goTo(creditId);
            TF_IdentificacaoCreditoPagarDetalhe &d = *f.list->F_IdentificacaoCreditoPagarDetalhe;
            ModalAnswerer identification([&](QWidget *modal) {
                pressEverything(*qobject_cast<TF_IdentificacaoCreditoPagarDetalhe *>(modal));
            });
            if (mode == 0) {
                d.viewCredit();
            } else {
                HabilitaControles(d.clientArea(), false);
                d.ConsultaRegistro(*f.list->Q_Credito);
                HabilitaControles(d.clientArea(), true);
            }
            QVERIFY(identification.waitDone());
        }
        QCOMPARE(f.linkedPayments(creditId), 0);
        QCOMPARE(f.scalar("SELECT count(*) FROM dorva_fin.pagamento_fatura"), written);
        QCOMPARE(f.stamp(creditId), QString());
    }
};

QTEST_MAIN(tst_U_IdentificacaoCreditoPagarDetalhe)
#include "tst_U_IdentificacaoCreditoPagarDetalhe.moc"
