// The payment-term register's list on a loaded library: the groups, new
// terms with their defaults, the inactive supplier refused on saving, the
// deletion with the instalments, the title sort and the three languages,
// against the real test database.

#include "PaymentTermFixture.h"
#include "TitleClick.h"
#include "U_Datamodule_Library.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DBText.h"
#include "lang/LangDispatcher.h"
#include "windows/MenuItem.h"

#include <QPlainTextEdit>
#include <QtTest>

using namespace paymentterms;

class tst_U_CondicaoPagamentoCompra : public PaymentTermSuite {
    Q_OBJECT

    plat::Query &shownList() { return *m_list->MainTable; }
    // Walks the shown list from first to eof, which leaves its cursor past the last row. It keeps
    // only ids up to 6, the demo's own terms, so terms the other slots add (the new ones, or 90 in
    // deletes) never change the lists compared against it.
    QStringList codes() {
        QStringList c;
        // The demo's global terms.
        for (shownList().first(); !shownList().eof(); shownList().next())
            if (shownList().fieldByName("ID_CONDICAO_PAGAMENTO_COMPRA").asInteger() <= 6)
                c << shownList().fieldByName("ID_CONDICAO_PAGAMENTO_COMPRA").asString();
        return c;
    }
    // Each group comes out as its code, a space and its description, the form the slots compare
    // with, e.g. "1001 Ferragens Progresso Ltda".
    QStringList grupos() {
        QStringList g;
        plat::Query &q = *m_list->Q_Grupo;
        for (q.first(); !q.eof(); q.next())
            g << q.fieldByName("CODIGO_GRUPO").asString() + ' ' +
                     q.fieldByName("DESCRICAO_GRUPO").asString();
        return g;
    }
    // Setting the key value is followed by an explicit call of the combo's OnCloseUp handler, run
    // through plat::guarded. The slots read the list only after that handler has run for the
    // chosen group.
    void chooseGroup(int group) {
        m_list->DBLookupComboBox1->setKeyValue(group);
        plat::guarded(m_list->DBLookupComboBox1,
                      [this] { m_list->DBLookupComboBox1->OnCloseUp(m_list->DBLookupComboBox1); });
    }

private slots:
    void openWithGlobals() {
        // Group 0, the globals, is shown on opening: ids 1 to 5 appear, while 6 belongs to
        // supplier 1001's group and is absent.
        QCOMPARE(codes(), (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(m_list->DBLookupComboBox1->text(), QString("Globais"));
        QCOMPARE(grupos(), (QStringList{"0 Globais", "1001 Ferragens Progresso Ltda"}));
        // Reads the first row's DESCONTO as the grid shows it, with a comma decimal and two places
        // (2,00), not as the database stores it.
        QCOMPARE(m_list->cxGrid1DBTableView1->model()
                     ->index(0, m_list->cxGrid1DBTableView1->indexOf(
                                    m_list->cxGrid1DBTableView1->columnByField("DESCONTO")))
                     .data()
                     .toString(),
                 QString("2,00"));
        QVERIFY(m_list->B_Altera->isEnabled());
        QVERIFY(m_list->B_Exclui->isEnabled());
    }

    void supplierGroup() {
        // Supplier 1001's group holds only term 6; the refresh through B_Localiza must keep both
        // the group and the combo's text.
        chooseGroup(1001);
        QCOMPARE(codes(), QStringList{"6"});
        // Refreshing keeps the group chosen.
        m_list->B_Localiza->click();
        QCOMPARE(codes(), QStringList{"6"});
        QCOMPARE(m_list->DBLookupComboBox1->text(), QString("Ferragens Progresso Ltda"));
        // Going back to group 0 leaves the five globals shown for the slots that follow.
        chooseGroup(0);
        QCOMPARE(codes().size(), 5);
    }

    void newTerm() {
        // A new term starts global, whatever group is shown.
        chooseGroup(1001);
        QString code, discount, fornecedor;
        // Runs while the editor is open as a modal: defaults are read before anything is typed,
        // and focus must already be on the description.
        ModalAnswerer answer([&](QWidget *) {
            code = editor()->DBText_Codigo->text();
            discount = shownList().fieldByName("DESCONTO").asString();
            fornecedor = editor()->DBEdit_Fornecedor->text();
            QCOMPARE(QApplication::focusWidget(), editor()->DBEdit_Descricao);
            typeInto(editor()->DBEdit_Descricao, "PRAZO TESTE");
            clickLater(editor()->B_Grava);
        });
        m_list->B_Novo->click();
        QVERIFY(answer.waitDone());
        // The default discount 0 and empty supplier hold even though group 1001 was shown, so a
        // new term starts global.
        QCOMPARE(discount, QString("0"));
        QCOMPARE(fornecedor, QString());
        // The database shows the discount as 0.00 and a null supplier as "-" through coalesce.
        QCOMPARE(testdb::rows(admin(),
                              "SELECT descricao, desconto, coalesce(codigo_fornecedor::text, '-')"
                              "  FROM dorva_mat.condicao_pagamento_compra"
                              " WHERE id_condicao_pagamento_compra = $1",
                              {code}),
                 (QList<QStringList>{{"PRAZO TESTE", "0.00", "-"}}));
        // The new code equals the sequence's last value, so the id came from
        // sq_condicao_pagamento_compra.
        QCOMPARE(code, testdb::scalar(admin(), "SELECT last_value::text FROM"
                                               " dorva_mat.sq_condicao_pagamento_compra"));
    }

    // The group list names a supplier once one of its terms was saved and
    // the list refreshed.
    void groupAfterSave() {
        // The count is taken first so the check after saving proves exactly one row was added.
        const QString before = testdb::scalar(admin(), "SELECT count(*)::text FROM "
                                                       "dorva_mat.condicao_pagamento_compra");
        ModalAnswerer answer([&](QWidget *) {
            typeInto(editor()->DBEdit_Descricao, "ROLAMENTOS 30 DIAS");
            typeInto(editor()->DBEdit_Fornecedor, "1002");
            editor()->DBEdit_Descricao->setFocus();
            clickLater(editor()->B_Grava);
        });
        m_list->B_Novo->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(testdb::scalar(admin(),
                                "SELECT count(*)::text FROM dorva_mat.condicao_pagamento_compra"),
                 QString::number(before.toInt() + 1));
        // Saving alone does not refresh the group list; supplier 1002 appears only after
        // B_Localiza re-reads it.
        QVERIFY(!grupos().join(',').contains("1002"));
        m_list->B_Localiza->click();
        QVERIFY2(grupos().contains("1002 Rolamentos Paraná Comércio Ltda"),
                 qPrintable(grupos().join(',')));
        chooseGroup(1002);
        QCOMPARE(shownList().recordCount(), 1);
        QCOMPARE(shownList().fieldByName("DESCRICAO").asString(), QString("ROLAMENTOS 30 DIAS"));
    }

    // A supplier whose entity is inactive cannot be saved, however it came
    // into the field.
    void inactiveSupplierOnSave() {
        // The supplier code 1003 is written straight into the field rather than typed, so the
        // refusal has to come from the save itself.
        const QString before = testdb::scalar(admin(), "SELECT count(*)::text FROM "
                                                       "dorva_mat.condicao_pagamento_compra");
        ModalAnswerer answer([&](QWidget *) {
            typeInto(editor()->DBEdit_Descricao, "LUZ E FORÇA");
            shownList().fieldByName("CODIGO_FORNECEDOR").setAsInteger(1003);
            clickLater(editor()->B_Grava);
        });
        // The answers go, in order, to the error (OK), the editor still open (closed with B_Sair)
        // and the unsaved-changes prompt (&Não). Counting the first editor as 0, the error is
        // modal 1 and the prompt modal 3.
        answer.then("OK");
        bool open = false;
        answer.then([&](QWidget *modal) {
            open = modal == editor();
            clickLater(editor()->B_Sair);
        });
        answer.then("&Não"); // keep nothing
        m_list->B_Novo->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(1), InactiveSupplier);
        QCOMPARE(answer.type(1), QString("Error"));
        QVERIFY(open);
        QCOMPARE(answer.text(3), QString("Dados alterados. Deseja gravar o registro?"));
        QCOMPARE(testdb::scalar(admin(),
                                "SELECT count(*)::text FROM dorva_mat.condicao_pagamento_compra"),
                 before);
    }

    void deletes_data() {
        QTest::addColumn<bool>("emUso");
        QTest::newRow("with its instalments") << false;
        QTest::newRow("named by a quote") << true;
    }
    // Term 90 gets two instalments, 50% each. With emUso, the lowest quote supplier row names it,
    // so the deletion is refused after the confirmation, and an F_Erro window appears as modal 1
    // and is closed.
    void deletes() {
        QFETCH(bool, emUso);
        testdb::exec(admin(), "INSERT INTO dorva_mat.condicao_pagamento_compra"
                              " (id_condicao_pagamento_compra, descricao, desconto)"
                              " VALUES (90, 'A EXCLUIR', 0)");
        testdb::exec(admin(), "INSERT INTO dorva_mat.condicao_pagamento_compra_item"
                              " (id_condicao_pagamento_compra_i, id_condicao_pagamento_compra,"
                              "  codigo_forma_pagamento, percentual_pagamento)"
                              " VALUES (901, 90, 3, 50), (902, 90, 5, 50)");
        if (emUso)
            testdb::exec(admin(), "UPDATE dorva_mat.cotacao_compra_fornecedor"
                                  "   SET id_condicao_pagamento_compra = 90"
                                  " WHERE id_cotacao_compra_fornecedor ="
                                  "       (SELECT min(id_cotacao_compra_fornecedor)"
                                  "          FROM dorva_mat.cotacao_compra_fornecedor)");
        // Refreshing makes the list show term 90, which was inserted behind its back.
        m_list->B_Localiza->click();
        QVERIFY(shownList().locate("ID_CONDICAO_PAGAMENTO_COMPRA", 90));

        ModalAnswerer answer("&Sim");
        if (emUso)
            answer.then([](QWidget *modal) { modal->close(); }); // the error window
        m_list->B_Exclui->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(), QString("Deseja excluir registro?"));
        QCOMPARE(testdb::scalar(admin(), "SELECT count(*)::text FROM"
                                         " dorva_mat.condicao_pagamento_compra"
                                         " WHERE id_condicao_pagamento_compra = 90"),
                 QString(emUso ? "1" : "0"));
        // Without a quote naming it, the instalments go with the term (0 rows); when refused, both
        // remain (2 rows).
        QCOMPARE(savedInstalments(admin(), 90).size(), emUso ? 2 : 0);
        QCOMPARE(shownList().locate("ID_CONDICAO_PAGAMENTO_COMPRA", 90), emUso);
        if (emUso) {
            QCOMPARE(answer.names().value(1), QString("F_Erro"));
            // Unlinks the quote row and deletes term 90, so later slots and later runs do not find
            // it.
            testdb::exec(admin(), "UPDATE dorva_mat.cotacao_compra_fornecedor"
                                  "   SET id_condicao_pagamento_compra = NULL"
                                  " WHERE id_condicao_pagamento_compra = 90");
            testdb::exec(admin(), "DELETE FROM dorva_mat.condicao_pagamento_compra"
                                  " WHERE id_condicao_pagamento_compra = 90");
        }
    }

    // Without rights the list offers no new term and no deletion, and the
    // editor is a look: neither the term nor its instalments change.
    void withoutRights() {
        // The list is closed and reopened around the change of rights for user COMPRADOR, so the
        // new list is opened under the revoked rights.
        closeList(m_list);
        testdb::exec(admin(), "UPDATE dorva.direito_usuario SET no_insert = 1, no_update = 1,"
                              " no_delete = 1 WHERE usuario = 'COMPRADOR'");
        m_list = openList();
        const bool isNew = m_list->B_Novo->isEnabled();
        const bool canDelete = m_list->B_Exclui->isEnabled();
        QVERIFY(shownList().locate("ID_CONDICAO_PAGAMENTO_COMPRA", 4));
        bool save = true, adiciona = true, gradeSoLeitura = false;
        ModalAnswerer answer([&](QWidget *) {
            save = editor()->B_Grava->isEnabled();
            adiciona = editor()->B_Adiciona->isEnabled() || editor()->B_Exclui->isEnabled();
            gradeSoLeitura = editor()->cxGrid1DBTableView1->isReadOnly();
            typeInto(editor()->DBEdit_Descricao, "OUTRA");
            clickLater(editor()->B_Sair);
        });
        m_list->B_Altera->click();
        const bool respondido = answer.waitDone();
        // The rights are restored before any check, because a failing QVERIFY returns from the
        // slot and would otherwise leave them revoked for the slots that follow.
        testdb::exec(admin(), "UPDATE dorva.direito_usuario SET no_insert = 0, no_update = 0,"
                              " no_delete = 0 WHERE usuario = 'COMPRADOR'");
        QVERIFY(respondido);
        QVERIFY(!isNew);
        QVERIFY(!canDelete);
        QVERIFY(!save);
        QVERIFY(!adiciona);
        QVERIFY(gradeSoLeitura);
        // Term 4 keeps its description and its three instalments even though "OUTRA" was typed.
        QCOMPARE(testdb::scalar(admin(), "SELECT descricao FROM dorva_mat.condicao_pagamento_compra"
                                         " WHERE id_condicao_pagamento_compra = 4"),
                 QString("30/60/90 DIAS"));
        QCOMPARE(savedInstalments(admin(), 4).size(), 3);
    }

    // As the quote terms open it: modal, in the global, released after.
    void modalRegister() {
        QString title;
        bool global = false;
        ModalAnswerer answer([&](QWidget *modal) {
            title = modal->windowTitle();
            // The modal shown must be the global F_CondicaoPagamentoCompra window; once it closes
            // that pointer has to be null, as checked below.
            global = modal == F_CondicaoPagamentoCompra;
            clickLater(F_CondicaoPagamentoCompra->B_Sair);
        });
        registerPaymentTerms();
        QVERIFY(answer.waitDone());
        QCOMPARE(title, QString("Condições Pagamento"));
        QVERIFY(global);
        QVERIFY(!F_CondicaoPagamentoCompra);
    }

    void sortsByTitle_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("ascending");
        // Sorting by Descrição puts term 1 last, after 2 to 5.
        QTest::newRow("Código") << "ID_CONDICAO_PAGAMENTO_COMPRA"
                                << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("Descrição") << "DESCRICAO" << QStringList{"2", "3", "4", "5", "1"};
        // Equal discounts come in any order ("*").
        QTest::newRow("Desconto") << "DESCONTO" << QStringList{"*", "*", "*", "1", "5"};
    }
    void sortsByTitle() {
        QFETCH(QString, field);
        QFETCH(QStringList, ascending);
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        plat::GridTableView *view = m_list->cxGrid1DBTableView1;
        // Masks with "*" the positions where the expected list has one, then compares. It returns
        // the codes read on a mismatch, so a failure message shows the actual order. Example: read
        // 3,2,4,1,5 against *,*,*,1,5 becomes *,*,*,1,5 and gives an empty string.
        auto check = [this](const QStringList &expected) {
            QStringList readCount = codes();
            for (int i = 0; i < readCount.size() && i < expected.size(); ++i)
                if (expected[i] == "*")
                    readCount[i] = "*";
            return readCount == expected ? QString() : readCount.join(',');
        };
        // The first click on the title sorts ascending and the second descending, whose
        // expectation is the ascending list reversed, "*" included.
        QCOMPARE(clickTitle(view, field), QString());
        QCOMPARE(check(ascending), QString());
        QCOMPARE(clickTitle(view, field), QString());
        QCOMPARE(check(descending), QString());
        // The group still applies.
        QCOMPARE(shownList().paramByName("codigo_grupo").value().toInt(), 0);
    }

    void languages_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("change");
        QTest::newRow("pt") << 1 << "&Altera";
        QTest::newRow("es") << 2 << "&Edita";
        QTest::newRow("en") << 3 << "&Edit";
    }
    void languages() {
        QFETCH(int, language);
        QFETCH(QString, change);
        // The Altera button's caption follows the active language: &Altera, &Edita or &Edit.
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
        QCOMPARE(m_list->B_Altera->caption(), change);
    }
};

QTEST_MAIN(tst_U_CondicaoPagamentoCompra)
#include "tst_U_CondicaoPagamentoCompra.moc"
