// The payment-term editor on a loaded library, opened from the register's
// list: the 100 % rule on closing, the advance only at sight, the date per
// row's payment form, unknown payment forms, the supplier field and its
// search, and deleting an instalment, against the real test database.

#include "C_PesquisaGlobal5.h"
#include "PaymentTermFixture.h"
#include "U_Datamodule_Library.h"
#include "dbcontrols/DBText.h"
#include "lang/LangDispatcher.h"
#include "windows/MenuItem.h"

#include <QLineEdit>
#include <QtTest>

using namespace paymentterms;

// Each test drives the editor through a ModalAnswerer. The first callback runs once the editor is
// up, and each then() adds the next step; a string step names the button pressed in the box that
// comes next. text(k) and type(k) read back the boxes in the order they were met, so text(1) is
// the first box after the editor. Results are checked through savedInstalments, whose rows read
// "form share date advance", with "-" for no date.
class tst_U_CondicaoPagamentoCompraDetalhe : public PaymentTermSuite {
    Q_OBJECT

    plat::Query &termTable() { return *m_list->MainTable; }
    // A new term of the test with its instalments stored.
    int savedTerm(const QList<QPair<int, QString>> &instalments) {
        // The key from the term sequence, as the screen takes its keys.
        const int id =
            testdb::scalar(admin(), "SELECT nextval('dorva_mat.sq_condicao_pagamento_compra')")
                .toInt();
        // The term row itself carries description 'TESTE' and discount 0; its instalments are
        // inserted separately under the same id.
        testdb::exec(admin(),
                     "INSERT INTO dorva_mat.condicao_pagamento_compra"
                     " (id_condicao_pagamento_compra, descricao, desconto) VALUES ($1, 'TESTE', 0)",
                     {QString::number(id)});
        int n = 0;
        // Each instalment's key is the term id times 100 plus its 1-based position, so term 57
        // gets rows 5701, 5702 and so on. The share goes in as the text given, such as "100" or
        // "0".
        for (const auto &[forma, percentage] : instalments)
            testdb::exec(
                admin(),
                "INSERT INTO dorva_mat.condicao_pagamento_compra_item"
                " (id_condicao_pagamento_compra_i, id_condicao_pagamento_compra,"
                "  codigo_forma_pagamento, percentual_pagamento)"
                " VALUES ($1::numeric * 100 + $2::numeric, $1, $3, $4)",
                {QString::number(id), QString::number(++n), QString::number(forma), percentage});
        // Refreshing the list makes the new term visible, and locating it makes it current, so a
        // later B_Altera opens this term in the editor.
        m_list->B_Localiza->click();
        termTable().locate("ID_CONDICAO_PAGAMENTO_COMPRA", id);
        return id;
    }

private slots:
    // The shares must add up to exactly 100 % when the editor closes; a
    // refused closing keeps it open until they do.
    void hundredPercent_data() {
        QTest::addColumn<QList<double>>("instalments");
        QTest::addColumn<bool>("close");
        QTest::addColumn<QStringList>("gravadas");
        // With 30 + 30 + 40 the rule holds and the editor closes at the first Sair. The payment
        // forms are taken by position: 3, 5 and 6.
        QTest::newRow("30 30 40") << QList<double>{30, 30, 40} << true
                                  << QStringList{"3 30.00 - 0", "5 30.00 - 0", "6 40.00 - 0"};
        // With only 30 + 30 the closing is refused. The second step adds 100 - 60 = 40 with form
        // 6, so the stored rows end up the same as in the first case.
        QTest::newRow("30 30") << QList<double>{30, 30} << false
                               << QStringList{"3 30.00 - 0", "5 30.00 - 0", "6 40.00 - 0"};
        // The thirds add up to exactly 100 in two decimals and are accepted.
        QTest::newRow("thirds") << QList<double>{33.33, 33.33, 33.34} << true
                                << QStringList{"3 33.33 - 0", "5 33.33 - 0", "6 33.34 - 0"};
        // Three times 33.33 is 99.99, so the closing is refused. The second step then adds
        // round((100 - 99.99) * 100) / 100 = 0.01 as a fourth row with form 6.
        QTest::newRow("99.99") << QList<double>{33.33, 33.33, 33.33} << false
                               << QStringList{"3 33.33 - 0", "5 33.33 - 0", "6 33.33 - 0",
                                              "6 0.01 - 0"};
    }
    void hundredPercent() {
        QFETCH(QList<double>, instalments);
        QFETCH(bool, close);
        QFETCH(QStringList, gravadas);
        // formas covers at most three instalments, which is as many as any data row uses.
        const QStringList formas = {"3", "5", "6"};
        int id = 0;
        bool storedWithTheFirst = false;
        // While the editor is open, the step types the description and adds the rows. Right after
        // the first row it checks that the term is already in the database with that description.
        ModalAnswerer answer([&](QWidget *) {
            typeInto(editor()->DBEdit_Descricao, "PARCELADO");
            for (int i = 0; i < instalments.size(); ++i) {
                addInstalment(formas[i], instalments[i]);
                if (i == 0) {
                    // The term is written with its first instalment.
                    id = termTable().fieldByName("ID_CONDICAO_PAGAMENTO_COMPRA").asInteger();
                    // The description is read from the table through admin(), not from the
                    // screen's data set, so only what has really been written counts.
                    storedWithTheFirst =
                        testdb::scalar(admin(),
                                       "SELECT descricao FROM dorva_mat.condicao_pagamento_compra"
                                       " WHERE id_condicao_pagamento_compra = $1",
                                       {QString::number(id)}) == "PARCELADO";
                }
            }
            clickLater(editor()->B_Sair);
        });
        bool openAfterRefusal = false;
        // A refused closing brings two more steps: "OK" answers the error box, then the editor is
        // back and gets the missing share before Sair is pressed again.
        if (!close) {
            answer.then("OK");
            answer.then([&](QWidget *modal) {
                // Holds only if the modal seen after the error box is the editor itself, which
                // shows that the refusal kept it open.
                openAfterRefusal = modal == editor();
                double soma = 0;
                for (double p : instalments)
                    soma += p;
                // Rounding to cents removes the binary remainder of the sum: 100 - 99.99 is only
                // close to 0.01 as a double, and the round makes it the two-decimal 0.01.
                addInstalment("6", std::round((100 - soma) * 100) / 100);
                clickLater(editor()->B_Sair);
            });
        }
        m_list->B_Novo->click();
        QVERIFY(answer.waitDone());
        // Checked in every row, accepted or refused, since both paths add a first instalment.
        QVERIFY(storedWithTheFirst);
        if (!close) {
            QCOMPARE(answer.text(1), QString("Soma do percentual das parcelas não atingiu 100%"));
            QCOMPARE(answer.type(1), QString("Error"));
            QVERIFY(openAfterRefusal);
        }
        // Whichever path was taken, the editor must be hidden at the end.
        QVERIFY(!editor()->isVisible());
        QCOMPARE(savedInstalments(admin(), id), gravadas);
    }

    // A term without instalments closes without the rule.
    void withoutInstalments() {
        // The description is typed and the focus moved to the discount field before Sair, so the
        // editor holds a changed term with no instalments when asked to close.
        ModalAnswerer answer([&](QWidget *) {
            typeInto(editor()->DBEdit_Descricao, "SEM PARCELAS");
            editor()->DBEdit_Desconto->setFocus();
            clickLater(editor()->B_Sair);
        });
        answer.then("&Sim"); // save the changed term
        m_list->B_Novo->click();
        QVERIFY(answer.waitDone());
        // The only box is the save question; no percentage error appears for a term without
        // instalments.
        QCOMPARE(answer.text(1), QString("Dados alterados. Deseja gravar o registro?"));
        // Exactly one term with that description shows that "&Sim" saved it once.
        QCOMPARE(testdb::scalar(admin(),
                                "SELECT count(*)::text FROM dorva_mat.condicao_pagamento_compra"
                                " WHERE descricao = 'SEM PARCELAS'"),
                 QString("1"));
    }

    // Only an instalment at sight may generate an advance; the box is
    // written as soon as it is ticked.
    void advance_data() {
        // forma is the payment-form code of the single 100 % instalment; aceito says whether
        // ticking GERAR_ADIANTAMENTO is allowed for it.
        QTest::addColumn<int>("forma");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("at sight") << 1 << true;
        QTest::newRow("on term") << 3 << false;
        QTest::newRow("in advance") << 8 << false;
    }
    void advance() {
        QFETCH(int, forma);
        QFETCH(bool, aceito);
        // savedTerm leaves the new term current, so B_Altera opens it with its one instalment at
        // grid row 0.
        const int id = savedTerm({{forma, "100"}});
        ModalAnswerer answer([&](QWidget *) { later([] { tickCell(0, "GERAR_ADIANTAMENTO"); }); });
        // When the tick is refused, "OK" answers the warning and the next step cancels the row
        // before leaving, so the stored advance flag must stay 0.
        if (!aceito) {
            answer.then("OK");
            answer.then([](QWidget *) {
                // The refused row is left as it was.
                itens().cancel();
                clickLater(editor()->B_Sair);
            });
        } else {
            // When the tick is accepted no box comes, so the second step is the editor again and
            // only leaves; the tick must already be stored by then.
            answer.then([](QWidget *) { clickLater(editor()->B_Sair); });
        }
        m_list->B_Altera->click();
        QVERIFY(answer.waitDone());
        if (!aceito)
            QCOMPARE(answer.text(1), QString("Atenção! Não é permitido selecionar Gerar "
                                             "Adiantamento em Condição de Pagamento diferente de "
                                             "à vista"));
        // For example, form 1 must give "1 100.00 - 1" and form 3 must give "3 100.00 - 0".
        QCOMPARE(savedInstalments(admin(), id),
                 QStringList{QString::number(forma) + " 100.00 - " + (aceito ? "1" : "0")});
    }

    // Whether a row's date can be typed follows that row's payment form; a
    // form without a date clears it.
    void datePerRow() {
        int id = 0;
        // segundaEditavel starts true, so it can only end false if the second row's date is closed
        // in every check made below.
        bool firstEditable = false, segundaEditavel = true, clear = false;
        ModalAnswerer answer([&](QWidget *) {
            typeInto(editor()->DBEdit_Descricao, "DATA FIXA E 30");
            // Form 7 serves as a form that takes a date, and 3 and 4 as forms that take none, as
            // they are in the test database.
            addInstalment("7", 50);
            // The id is read after the first row, once the term has been written.
            id = termTable().fieldByName("ID_CONDICAO_PAGAMENTO_COMPRA").asInteger();
            setCell(0, "DATA", "15/04/2026");
            addInstalment("3", 50);
            firstEditable = editor()->dateEditable(0);
            segundaEditavel = editor()->dateEditable(1);
            // The grid opens no editor on the second row's date.
            plat::GridTableView *view = editor()->cxGrid1DBTableView1;
            // The grid is asked to edit row 1's date; if it opened an editor there, that editor's
            // edtData line edit would turn segundaEditavel true.
            view->edit(view->model()->index(1, view->indexOf(view->columnByField("DATA"))));
            segundaEditavel = segundaEditavel || view->findChild<QLineEdit *>("edtData");
            // Choosing a form without a date clears the row's.
            itens().first();
            setCell(0, "CODIGO_FORMA_PAGAMENTO", "4");
            clear = itens().fieldByName("DATA").isNull();
            // The row goes back to form 7 with a new date, so the stored first row must show
            // 20/04/2026, not the 15/04/2026 typed before the clearing.
            setCell(0, "CODIGO_FORMA_PAGAMENTO", "7");
            setCell(0, "DATA", "20/04/2026");
            clickLater(editor()->B_Sair);
        });
        m_list->B_Novo->click();
        QVERIFY(answer.waitDone());
        QVERIFY(firstEditable);
        QVERIFY(!segundaEditavel);
        QVERIFY(clear);
        // The two 50 % rows make 100, so Sair closes without the error box.
        QCOMPARE(savedInstalments(admin(), id),
                 (QStringList{"7 50.00 20/04/2026 0", "3 50.00 - 0"}));
    }

    // A code without a payment form is told, stays in the row, and the row
    // is not saved with it.
    void unknownPaymentForm() {
        // The term stores one row with form 3; code 99 is used as one with no payment form in the
        // test database.
        const int id = savedTerm({{3, "100"}});
        QString code, descricao;
        // Setting 99 raises the warning (box 1), which "OK" answers. Back in the editor, the next
        // step reads the row and posts it, which raises the same warning (box 3), also answered
        // "OK". The last step cancels the row and leaves.
        ModalAnswerer answer(
            [&](QWidget *) { later([] { setCell(0, "CODIGO_FORMA_PAGAMENTO", "99"); }); });
        answer.then("OK");
        answer.then([&](QWidget *) {
            code = itens().fieldByName("CODIGO_FORMA_PAGAMENTO").asString();
            descricao = itens().fieldByName("DESCRICAO_FORMA_PAGAMENTO").asString();
            later([] { itens().post(); });
        });
        answer.then("OK");
        answer.then([](QWidget *) {
            itens().cancel();
            clickLater(editor()->B_Sair);
        });
        m_list->B_Altera->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(1), QString("Atenção! Forma de Pagamento não cadatrada!"));
        QCOMPARE(answer.type(1), QString("Warning"));
        QCOMPARE(answer.text(3), QString("Atenção! Forma de Pagamento não cadatrada!"));
        // The typed code stays in the row after the warning, while the form's description stays
        // empty.
        QCOMPARE(code, QString("99"));
        QCOMPARE(descricao, QString());
        // The stored row keeps form 3, so neither the cell change nor the post reached the
        // database.
        QCOMPARE(savedInstalments(admin(), id), QStringList{"3 100.00 - 0"});
    }

    // Leaving the supplier field: a supplier shows its name; one whose
    // entity is inactive keeps the focus; an unknown code is cleared.
    void fornecedor_data() {
        // code is typed into the supplier field, and mensagem is the box expected on leaving it
        // ("" for none). legalName is the name shown afterwards, and fica is the code left in the
        // term's field.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("legalName");
        QTest::addColumn<QString>("fica");
        QTest::newRow("active") << "1002"
                                << ""
                                << "Rolamentos Paraná Comércio Ltda"
                                << "1002";
        // A supplier whose entity is inactive keeps its code and name, and the field holds the
        // focus. InactiveSupplier is the suite's text for that box.
        QTest::newRow("inactive entity") << "1003" << InactiveSupplier << "Elétrica Luz & Força ME"
                                         << "1003";
        // An unknown code leaves no name and an empty field.
        QTest::newRow("unknown") << "4242"
                                 << "Fornecedor inexistente ou inativo!"
                                 << ""
                                 << "";
    }
    void fornecedor() {
        QFETCH(QString, code);
        QFETCH(QString, mensagem);
        QFETCH(QString, legalName);
        QFETCH(QString, fica);
        QString nome, field;
        bool focusOnField = false;
        ModalAnswerer answer([&](QWidget *) {
            typeInto(editor()->DBEdit_Descricao, "FORNECEDOR");
            typeInto(editor()->DBEdit_Fornecedor, code);
            // Moving the focus to the discount field is what makes the supplier field be left and
            // checked.
            later([] { editor()->DBEdit_Desconto->setFocus(); });
            // With no box expected, the name and field are read in the editor itself and the
            // editor is closed directly. The save question that follows is answered by the "&Não"
            // step.
            if (mensagem.isEmpty())
                later([&] {
                    nome = editor()->DBText_RazaoSocial->text();
                    field = termTable().fieldByName("CODIGO_FORNECEDOR").asString();
                    editor()->close();
                });
        });
        if (!mensagem.isEmpty()) {
            answer.then("OK");
            // With a box expected, "OK" answers it. The next step reads the editor, records where
            // the focus is, and moves the focus to the description before Sair.
            answer.then([&](QWidget *) {
                nome = editor()->DBText_RazaoSocial->text();
                field = termTable().fieldByName("CODIGO_FORNECEDOR").asString();
                focusOnField = editor()->focusWidget() == editor()->DBEdit_Fornecedor;
                editor()->DBEdit_Descricao->setFocus();
                clickLater(editor()->B_Sair);
            });
        }
        // Both paths end on the save question, and "&Não" keeps the test's term out of the
        // database.
        answer.then("&Não"); // keep nothing
        m_list->B_Novo->click();
        QVERIFY(answer.waitDone());
        if (!mensagem.isEmpty())
            QCOMPARE(answer.text(1), mensagem);
        QCOMPARE(nome, legalName);
        QCOMPARE(field, fica);
        // Only the inactive supplier keeps the focus; an unknown code gets its box, but the focus
        // leaves the field.
        QCOMPARE(focusOnField, mensagem == InactiveSupplier);
    }

    // F3 in the supplier field searches the active suppliers.
    void searchSupplier() {
        QString nome;
        ModalAnswerer answer([&](QWidget *) {
            editor()->DBEdit_Fornecedor->setFocus();
            // F3 is sent from a later step, once the supplier field holds the focus.
            later([] { QTest::keyClick(editor()->DBEdit_Fornecedor, Qt::Key_F3); });
        });
        // The box after the editor must be the global search; supplier 1001 is located in its
        // result and confirmed with OK.
        answer.then([](QWidget *pesquisa) {
            QCOMPARE(pesquisa, static_cast<QWidget *>(F_PesquisaGlobal5));
            QVERIFY(F_PesquisaGlobal5->Query->locate("Código", 1001));
            F_PesquisaGlobal5->B_OK->click();
        });
        // Back in the editor, the shown name must be that of supplier 1001.
        answer.then([&](QWidget *) {
            nome = editor()->DBText_RazaoSocial->text();
            clickLater(editor()->B_Sair);
        });
        answer.then("&Não");
        m_list->B_Novo->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(nome, QString("Ferragens Progresso Ltda"));
    }

    // A share is typed as its column holds it: numeric(5, 2), never below
    // 0 (its check): no minus, no fourth whole digit.
    void shareTypedAsItsColumnHoldsIt() {
        const int id = savedTerm({{3, "100"}});
        QString typed;
        ModalAnswerer answer([&](QWidget *) {
            plat::GridTableView *view = editor()->cxGrid1DBTableView1;
            view->setFocus();
            view->setCurrentIndex(view->model()->index(
                0, view->indexOf(view->columnByField("PERCENTUAL_PAGAMENTO"))));
            view->edit(view->currentIndex());
            // The grid's share editor is looked up by its object name; if it did not open, typed
            // stays empty and the comparison fails.
            auto *share = view->findChild<QLineEdit *>("edtPercentual");
            if (share) {
                share->selectAll();
                // "-1234" is typed over the selected text. The minus is refused and only three
                // whole digits fit, which leaves "123".
                QTest::keyClicks(share, "-1234");
                typed = share->text();
                // Escape drops the edit, so the stored share stays 100.00.
                QTest::keyClick(share, Qt::Key_Escape);
            }
            clickLater(editor()->B_Sair);
        });
        m_list->B_Altera->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(typed, QStringLiteral("123"));
        QCOMPARE(savedInstalments(admin(), id), QStringList{"3 100.00 - 0"});
    }

    void deleteInstalment_data() {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QStringList>("restam");
        // The term holds form 3 at 0 % and form 5 at 100 %, so either answer leaves a sum of 100
        // and Sair closes without the error box.
        QTest::newRow("yes") << "&Sim" << QStringList{"5 100.00 - 0"};
        QTest::newRow("no") << "&Não" << QStringList{"3 0.00 - 0", "5 100.00 - 0"};
    }
    void deleteInstalment() {
        QFETCH(QString, resposta);
        QFETCH(QStringList, restam);
        const int id = savedTerm({{3, "0"}, {5, "100"}});
        ModalAnswerer answer([](QWidget *) {
            // The first row, form 3 at 0 %, is the one to delete.
            itens().first();
            clickLater(editor()->B_Exclui);
        });
        answer.then(resposta);
        answer.then([](QWidget *) { clickLater(editor()->B_Sair); });
        m_list->B_Altera->click();
        QVERIFY(answer.waitDone());
        // Box 1 is the delete confirmation; the data row supplies its answer.
        QCOMPARE(answer.text(1), QString("Deseja excluir registro?"));
        QCOMPARE(savedInstalments(admin(), id), restam);
    }

    void languages_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("leave");
        // Language 1 is Portuguese, 2 is Spanish and 3 is English.
        QTest::newRow("pt") << 1 << "&Sair";
        QTest::newRow("es") << 2 << "&Salir";
        QTest::newRow("en") << 3 << "E&xit";
    }
    void languages() {
        QFETCH(int, language);
        QFETCH(QString, leave);
        // Switching the library dispatcher's language relabels the open editor. The Sair caption
        // follows the language, while the instalment group keeps "Parcelas" in all three and
        // Modifica1 stays hidden.
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
        QCOMPARE(editor()->B_Sair->caption(), leave);
        QCOMPARE(editor()->GroupBox_Parcelas->title(), QString("Parcelas"));
        QVERIFY(!editor()->Modifica1->isVisible());
    }
};

// QTEST_MAIN builds the application and runs each private slot, once for each of its data rows.
QTEST_MAIN(tst_U_CondicaoPagamentoCompraDetalhe)
#include "tst_U_CondicaoPagamentoCompraDetalhe.moc"
