// The approval-level list on the demo rules: the headers the user may see,
// the buttons that follow the row and the rights, applying, activating,
// deactivating, deleting and copying with their messages and the states
// they store, against the real test database.
#include "AlcaplugSuite.h"
#include "LayoutCheck.h"
#include "ModalAnswerer.h"
#include "U_Alcadas_Compra.h"
#include "U_Alcadas_Compra_Copia.h"
#include "U_Alcadas_Compra_Detalhe.h"
#include "XeRecordTable.h"
#include "data/Query.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "grids/GridCell.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/MenuItem.h"
#include "windows/ToolButton.h"

#include <QtTest>

namespace {

// Enabled (1) or not (0): novo altera exclui localiza copiar aplicar ativar.
QString buttons(TF_Alcadas_Compra &list) {
    // For example, "1111101" has every button enabled except Aplicar.
    QString s;
    for (plat::ToolButton *b : {list.btnNovo, list.btnAltera, list.btnExclui, list.btnLocaliza,
                                list.btnCopiar, list.btnAplicar, list.btnDesativar})
        s += b->isEnabled() ? '1' : '0';
    return s;
}

// A zero timer queues the click on the event loop, so it runs after the answerer's callback
// returns. The message box it raises is then met by the answerer's next step.
void clickLater(QAbstractButton *button) {
    QTimer::singleShot(0, button, [button] { button->click(); });
}

} // namespace

// list holds the window under test: open creates it and cleanup destroys it.
class tst_U_Alcadas_Compra : public AlcaplugDatabaseSuite {
    Q_OBJECT
    plat::FormPtr<TF_Alcadas_Compra> list;

    // "0,1" means not applied but active, "1,1" applied and active, and "0,0" neither. A company
    // without a header gives a null text.
    QString header(int company, const QString &columns = "situacao || ',' || ativo") {
        return lib->scalar(
            QString("SELECT %1 FROM dorva_ger.alcada_wf WHERE codigo_empresa = $1").arg(columns),
            {QString::number(company)});
    }
    // Active automatic groups of base table 2 per company, "company:workflows".
    QString automaticWorkflow() {
        // For example, "1:8 2:3" is company 1 with eight workflows and company 2 with three, in
        // company order. Inactive groups and groups of another origin are left out.
        return lib->scalar(
            "SELECT string_agg(g.codigo_empresa || ':' || (SELECT count(*) FROM "
            "dorva_ger.workflow w WHERE w.id_grupo_workflow = g.id_grupo_workflow), ' ' "
            "ORDER BY g.codigo_empresa) FROM dorva_ger.grupo_workflow g "
            "WHERE g.id_tabela_base = 2 AND g.origem = 'A' AND g.ativo = 1");
    }
    // Moves the main table onto the company's header row and fails the case when there is none.
    void selectCompany(int company) { QVERIFY(list->MainTable->locate("CODIGO_EMPRESA", company)); }
    void open() {
        list = plat::makeForm<TF_Alcadas_Compra>(nullptr);
        list->show();
        // Waiting for exposure lets whatever the window does on showing finish before the checks.
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    }

public:
    // Each case starts from the demo rules, the suite's database as cloned.
    tst_U_Alcadas_Compra() : AlcaplugDatabaseSuite(QStringLiteral("GERENTE")) {}

private slots:
    void cleanup() {
        // The window goes first, so none of this case's windows is left when the suite's cleanup
        // runs.
        list.reset();
        AlcaplugDatabaseSuite::cleanup();
    }

    void listsThePermittedCompaniesHeaders() {
        // Company 7's header is not the user's to see when it is not permitted.
        lib->exec("DELETE FROM dorva.empresa_usuario WHERE usuario = 'GERENTE' AND "
                  "codigo_empresa = 2");
        // Company 2 is removed from GERENTE's companies before opening, so only one header is
        // listed. Restoring it and pressing Localiza reads the list again with both.
        open();
        QCOMPARE(list->windowTitle(), QString("Alçadas de Compras Suprimentos"));
        QCOMPARE(list->MainTable->recordCount(), 1);
        lib->exec("INSERT INTO dorva.empresa_usuario VALUES ('GERENTE', 2)");
        list->btnLocaliza->click();
        QCOMPARE(list->MainTable->recordCount(), 2);
        plat::GridTableView *grid = list->cxGrid1DBTableView1;
        QStringList captions;
        for (plat::GridColumn *c : grid->columns())
            captions << c->caption();
        // The five captions are in grid order. Column 4 is Situação and column 1 is Razão Social,
        // as the style checks below use.
        QCOMPARE(captions, QStringList({"Empresa", "Razão Social", "Última Atualização", "Usuário",
                                        "Situação"}));
        QCOMPARE(grid->valueAt(0, "SITUACAO_DESCRICAO").toString(), QString("Regras aplicadas"));
        QCOMPARE(grid->valueAt(1, "SITUACAO_DESCRICAO").toString(), QString("Não aplicado"));
        QCOMPARE(grid->valueAt(0, "DATA_ULTIMA_ALTERACAO").toString(), QString("10/11/2025 14:30"));
        // Applied rules in the window's colour, the others in red; odd rows grey.
        plat::CellStyle applied, pending, other;
        grid->OnCellStyle({grid, 0, grid->columnAt(4)}, applied);
        grid->OnCellStyle({grid, 1, grid->columnAt(4)}, pending);
        grid->OnCellStyle({grid, 1, grid->columnAt(1)}, other);
        QVERIFY(!applied.textColor.isValid());
        QCOMPARE(pending.textColor, QColor(Qt::red));
        QCOMPARE(other.background, QColor(215, 215, 215));
        QVERIFY(!other.textColor.isValid());
    }

    void buttonsFollowTheRowAndTheRights_data() {
        // Each digit of rights is 1 for a denied right. Company 0 stands for a user with no
        // permitted company, and so an empty list.
        QTest::addColumn<QString>("rights"); // insert update delete denied
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("caption");
        // Company 1 applied and active; company 2 active, not applied.
        QTest::newRow("applied") << "000" << 1 << "1111101"
                                 << "Desativa&r";
        QTest::newRow("not applied") << "000" << 2 << "1111111"
                                     << "Desativa&r";
        // Denying insert turns off only Novo, and denying delete only Exclui. Denying update
        // ("010") turns off Copiar, Aplicar and Ativar but leaves Altera on.
        QTest::newRow("no insert") << "100" << 2 << "0111111"
                                   << "Desativa&r";
        QTest::newRow("no delete") << "001" << 2 << "1101111"
                                   << "Desativa&r";
        QTest::newRow("no update") << "010" << 2 << "1111000"
                                   << "Desativa&r";
        // With no row, only Novo and Localiza stay on, and the button's caption turns to
        // activating.
        QTest::newRow("empty list") << "000" << 0 << "1001000"
                                    << "Ativa&r";
    }
    void buttonsFollowTheRowAndTheRights() {
        QFETCH(QString, rights);
        QFETCH(int, company);
        QFETCH(QString, enabled);
        QFETCH(QString, caption);
        setXeRights(*lib, "GERENTE", rights[0] == '1', rights[1] == '1', rights[2] == '1');
        // Removing every permitted company of the user empties the list.
        if (company == 0)
            lib->exec("DELETE FROM dorva.empresa_usuario WHERE usuario = 'GERENTE'");
        open();
        if (company)
            selectCompany(company);
        QCOMPARE(buttons(*list), enabled);
        QCOMPARE(list->btnDesativar->caption(), caption);
    }

    void applyIsRefusedByAHandMadeWorkflow() {
        // Of whatever company.
        lib->exec("INSERT INTO dorva_ger.grupo_workflow (id_grupo_workflow, id_tabela_base, "
                  "codigo_empresa, ativo, origem) VALUES (900, 2, 7, 1, NULL)");
        // The hand-made group has no origin and belongs to company 7, yet it still blocks applying
        // company 2.
        open();
        selectCompany(2);
        // The answerer says Yes to the confirmation and OK to the message after it. text(0) and
        // text(1) are those two boxes.
        ModalAnswerer answer("Yes");
        answer.then("OK");
        list->btnAplicar->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(0), QString("Confirma a aplicação das regras de alçada para o "
                                         "registro selecionado?"));
        QCOMPARE(answer.text(1),
                 QString("Existem configurações de workflow feitas para compra de suprimentos. "
                         "É necessário que elas sejam eliminadas para que as novas regras sejam "
                         "aplicadas."));
        QCOMPARE(answer.type(1), QString("Warning"));
        // Nothing changed: company 2 is still not applied, and only company 1's eight workflows
        // exist.
        QCOMPARE(header(2), QString("0,1"));
        QCOMPARE(automaticWorkflow(), QString("1:8"));
    }

    void applyGeneratesTheWorkflowAndClearsTheMarks() {
        open();
        selectCompany(2);
        ModalAnswerer answer("Yes");
        answer.then("OK");
        list->btnAplicar->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(1), QString("As Regras de Alçada foram aplicadas com sucesso."));
        QCOMPARE(answer.type(1), QString("Information"));
        QCOMPARE(header(2), QString("1,1"));
        // Company 2 gains its own automatic group with three workflows, and none of its bands
        // stays marked as changed.
        QCOMPARE(automaticWorkflow(), QString("1:8 2:3"));
        QCOMPARE(lib->scalar("SELECT count(*) FROM dorva_ger.alcada_wf_grupo WHERE "
                             "id_alcada_wf = 2 AND alterado = 1"),
                 QString("0"));
        // The list is read again, on the same row, where applying is done.
        QCOMPARE(list->MainTable->fieldByName("CODIGO_EMPRESA").asInteger(), 2);
        // Applied rules leave every action on except Aplicar.
        QCOMPARE(buttons(*list), QString("1111101"));
    }

    // A failure in its last step leaves nothing of the earlier ones: no
    // workflow generated, no pending mark cleared, the header as it was.
    void applyIsOneTransaction() {
        // The trigger refuses any update that sets situacao to 1, which is the header write of
        // applying. Everything done before that write must therefore roll back.
        lib->exec("CREATE FUNCTION dorva_ger.recusa_aplicacao() RETURNS trigger LANGUAGE plpgsql "
                  "AS $$ BEGIN IF NEW.situacao = 1 THEN RAISE EXCEPTION 'aplicação recusada'; "
                  "END IF; RETURN NEW; END $$");
        lib->exec("CREATE TRIGGER recusa_aplicacao BEFORE UPDATE ON dorva_ger.alcada_wf "
                  "FOR EACH ROW EXECUTE FUNCTION dorva_ger.recusa_aplicacao()");
        open();
        selectCompany(2);
        ModalAnswerer answer("Yes");
        answer.then("OK");
        list->btnAplicar->click();
        QVERIFY(answer.waitDone());
        // The refusal's text is shown in the second message box.
        QVERIFY2(answer.text(1).contains("aplicação recusada"), qPrintable(answer.text(1)));
        QCOMPARE(header(2), QString("0,1"));
        QCOMPARE(automaticWorkflow(), QString("1:8"));
        // Company 2's two changed marks are still there.
        QCOMPARE(lib->scalar("SELECT count(*) FROM dorva_ger.alcada_wf_grupo WHERE "
                             "id_alcada_wf = 2 AND alterado = 1"),
                 QString("2"));
        // The list is read again on the same row, applying still offered.
        QCOMPARE(list->MainTable->fieldByName("CODIGO_EMPRESA").asInteger(), 2);
        QCOMPARE(list->MainTable->fieldByName("SITUACAO").asInteger(), 0);
        QVERIFY(list->btnAplicar->isEnabled());
    }

    void activationAndDeactivation() {
        open();
        selectCompany(1);
        // Deactivating removes the company's own automatic workflow only.
        lib->exec("INSERT INTO dorva_ger.grupo_workflow (id_grupo_workflow, id_tabela_base, "
                  "codigo_empresa, ativo, origem) VALUES (901, 2, 7, 1, 'A')");
        // Group 901 belongs to company 7, so deactivating company 1 must leave it alone.
        ModalAnswerer answer("Yes");
        answer.then("OK");
        list->btnDesativar->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(0), QString("Confirma a desativação das regras de alçada para o "
                                         "registro selecionado?"));
        QCOMPARE(answer.text(1), QString("As Regras de Alçada foram desativadas."));
        QCOMPARE(header(1), QString("0,0"));
        // Company 1's group is now inactive and drops out. That leaves company 7's group with no
        // workflows, "7:0".
        QCOMPARE(automaticWorkflow(), QString("7:0"));
        QCOMPARE(lib->scalar("SELECT ativo FROM dorva_ger.grupo_workflow WHERE codigo_empresa = "
                             "1 AND origem = 'A'"),
                 QString("0"));
        // The button now offers activation, and an inactive header cannot be applied.
        QCOMPARE(list->btnDesativar->caption(), QString("Ativa&r"));
        QVERIFY(!list->btnAplicar->isEnabled());

        ModalAnswerer again("Yes");
        again.then("OK");
        list->btnDesativar->click();
        QVERIFY(again.waitDone());
        QCOMPARE(again.text(0), QString("Confirma a ativação das regras de alçada para o "
                                        "registro selecionado?"));
        QCOMPARE(again.text(1),
                 QString("As Regras de Alçada estão ativas, mas ainda não foram aplicadas ."));
        // Activation makes the header active but not applied, and Aplicar comes back.
        QCOMPARE(header(1), QString("0,1"));
        QVERIFY(list->btnAplicar->isEnabled());
    }

    // Listed while permitted, then another session takes company 2 away
    // from the user: its header is no longer written, with a warning.
    void headerWritesNeedThePermittedCompany() {
        open();
        selectCompany(2);
        lib->exec("DELETE FROM dorva.empresa_usuario WHERE usuario = 'GERENTE' AND "
                  "codigo_empresa = 2");
        ModalAnswerer answer("Yes");
        answer.then("OK");
        // The confirmation is still asked; only the write is refused.
        list->btnDesativar->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(1),
                 QString("Usuário não tem Permissão para esta Empresa! - Verifique!"));
        QCOMPARE(answer.type(1), QString("Warning"));
        // There are exactly two boxes, the confirmation and the warning, with no success message
        // after them.
        QCOMPARE(answer.answered(), 2);
        QCOMPARE(header(2), QString("0,1"));
    }

    // Company 2 has no automatic workflow of its own, yet deactivating still writes "0,0".
    void deactivatingWithoutWorkflowStillResetsTheHeader() {
        open();
        selectCompany(2);
        ModalAnswerer answer("Yes");
        answer.then("OK");
        list->btnDesativar->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(header(2), QString("0,0"));
    }

    void declinedQuestionsChangeNothing() {
        open();
        selectCompany(2);
        // Each confirmation is answered No.
        for (plat::ToolButton *b : {list->btnAplicar, list->btnDesativar}) {
            ModalAnswerer answer("No");
            b->click();
            QVERIFY(answer.waitDone());
        }
        QCOMPARE(header(2), QString("0,1"));
    }

    void deletion() {
        open();
        // Applied rules are refused...
        selectCompany(1);
        // Company 1 is applied, so deleting is refused with a single OK box and the header stays.
        ModalAnswerer refused("OK");
        list->btnExclui->click();
        QVERIFY(refused.waitDone());
        QCOMPARE(refused.text(), QString("As Regras de Alçada estão aplicadas. Desative-as antes "
                                         "de excluir o registro."));
        QVERIFY(!header(1).isNull());
        // ...the others go with their rules and bands.
        selectCompany(2);
        ModalAnswerer answer("Yes");
        list->btnExclui->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(), QString("Deseja excluir registro?"));
        // Company 2's header, rule groups and cost bands are all gone, and the list keeps one row.
        QVERIFY(header(2).isNull());
        QCOMPARE(lib->scalar("SELECT count(*) FROM dorva_ger.alcada_wf_grupo WHERE id_alcada_wf "
                             "= 2"),
                 QString("0"));
        QCOMPARE(lib->scalar("SELECT count(*) FROM dorva_ger.alcada_wf_custo WHERE id_alcada_wf "
                             "= 2"),
                 QString("0"));
        QCOMPARE(list->MainTable->recordCount(), 1);
    }

    void copyDialogOffersTheOtherPermittedCompanies() {
        open();
        selectCompany(1);
        QStringList offered;
        // The first step reads the offered companies and clicks Copiar with none chosen. The
        // second answers OK to the message, and the third clicks Sair to close the copy dialog.
        ModalAnswerer answer([&](QWidget *modal) {
            auto *dialog = qobject_cast<TF_Alcadas_Compra_Copia *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QString("Alçadas de Compras Suprimentos - Cópia "));
            for (int i = 0; i < dialog->Combo_Empresa->count(); ++i)
                offered << dialog->Combo_Empresa->itemText(i);
            // Nothing chosen yet.
            clickLater(dialog->btnCopiar);
        });
        answer.then("OK").then([](QWidget *modal) {
            qobject_cast<TF_Alcadas_Compra_Copia *>(modal)->btnSair->click();
        });
        list->btnCopiar->click();
        QVERIFY(answer.waitDone());
        // The source is never offered; company 7 has no header but is the
        // user's, so it is.
        QCOMPARE(offered, QStringList({"( 02) Indústria Metalúrgica São João S.A.",
                                       "( 07) Distribuidora Irmãos Conceição Ltda"}));
        // Copying with no destination chosen is stopped with a message.
        QCOMPARE(answer.text(1),
                 QString("É necessário selecionar uma Empresa destino para realizar a cópia."));
        // Cancelling keeps the row.
        QCOMPARE(list->MainTable->fieldByName("CODIGO_EMPRESA").asInteger(), 1);
    }

    void copyNeedsADestination() {
        // With companies 2 and 7 gone, only the source company is left, so no destination can be
        // offered.
        lib->exec("DELETE FROM dorva.empresa_usuario WHERE usuario = 'GERENTE' AND "
                  "codigo_empresa IN (2, 7)");
        open();
        ModalAnswerer answer([](QWidget *modal) {
            clickLater(qobject_cast<TF_Alcadas_Compra_Copia *>(modal)->btnCopiar);
        });
        answer.then("OK").then([](QWidget *modal) { modal->close(); });
        list->btnCopiar->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(1),
                 QString("Não há uma Empresa destino disponível para realizar a cópia."));
    }

    void copy_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("to a company without rules") << 7 << "Cópia realizada com sucesso.";
        QTest::newRow("to a company with rules")
            << 2
            << "Empresa destino possui parametrizações feitas. Elimine as configurações antes "
               "de efetuar a cópia.";
    }
    void copy() {
        QFETCH(int, target);
        QFETCH(QString, message);
        open();
        selectCompany(1);
        ModalAnswerer answer([&](QWidget *modal) {
            auto *dialog = qobject_cast<TF_Alcadas_Compra_Copia *>(modal);
            // setKeyValue chooses the destination by company code.
            dialog->Combo_Empresa->setKeyValue(target);
            clickLater(dialog->btnCopiar);
        });
        answer.then("OK");
        list->btnCopiar->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(1), message);
        if (target == 7) {
            // The copy is a new header that is neither applied nor active.
            QCOMPARE(header(7), QString("0,0"));
            // Every rule and band, marked as changed.
            QCOMPARE(lib->scalar("SELECT count(*) || '/' || sum(alterado) FROM "
                                 "dorva_ger.alcada_wf_grupo g JOIN dorva_ger.alcada_wf a USING "
                                 "(id_alcada_wf) WHERE a.codigo_empresa = 7"),
                     QString("3/3"));
            // Three rule groups, all marked as changed, three group values and two cost values
            // arrive in company 7.
            QCOMPARE(lib->scalar("SELECT count(*) FROM dorva_ger.alcada_wf_grupo_valor v JOIN "
                                 "dorva_ger.alcada_wf_grupo g USING (id_alcada_wf_grupo) JOIN "
                                 "dorva_ger.alcada_wf a USING (id_alcada_wf) WHERE "
                                 "a.codigo_empresa = 7"),
                     QString("3"));
            QCOMPARE(lib->scalar("SELECT count(*) FROM dorva_ger.alcada_wf_custo_valor v JOIN "
                                 "dorva_ger.alcada_wf_custo c USING (id_alcada_wf_custo) JOIN "
                                 "dorva_ger.alcada_wf a USING (id_alcada_wf) WHERE "
                                 "a.codigo_empresa = 7"),
                     QString("2"));
            // The list now shows three headers.
            QCOMPARE(list->MainTable->recordCount(), 3);
        } else {
            // Copying onto company 2, which already has a header, is refused and writes no header.
            QCOMPARE(lib->scalar("SELECT count(*) FROM dorva_ger.alcada_wf"), QString("2"));
        }
        // Back on the source row.
        QCOMPARE(list->MainTable->fieldByName("CODIGO_EMPRESA").asInteger(), 1);
    }

    void changeAndNewOpenTheDetail() {
        open();
        selectCompany(2);
        QString shown;
        bool companyEnabled = true;
        ModalAnswerer answer([&](QWidget *modal) {
            // The detail opens modally. Its name and title are read inside the callback, and Sair
            // leaves it.
            shown = modal->objectName() + '|' + modal->windowTitle();
            companyEnabled = list->F_Alcadas_Compra_Detalhe->Combo_Empresa->isEnabled();
            list->F_Alcadas_Compra_Detalhe->B_Sair->click();
        });
        list->btnAltera->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(shown, QString("F_Alcadas_Compra_Detalhe|Alçadas de Compras Suprimentos "
                                "Detalhes"));
        // An existing header keeps its company; the list is back on its row.
        QVERIFY(!companyEnabled);
        QCOMPARE(list->MainTable->fieldByName("CODIGO_EMPRESA").asInteger(), 2);
        // After leaving, the main table is back in Browse rather than left editing.
        QCOMPARE(list->MainTable->state(), plat::Query::State::Browse);

        QVariantMap fresh;
        ModalAnswerer isNew([&](QWidget *) {
            // These are read while the detail is open on the new record: the values the list
            // prepared for it.
            for (const char *f :
                 {"ID_ALCADA_WF", "CODIGO_EMPRESA", "USUARIO_CRIACAO", "SITUACAO", "ATIVO"})
                fresh.insert(f, list->MainTable->fieldByName(f).value());
            companyEnabled = list->F_Alcadas_Compra_Detalhe->Combo_Empresa->isEnabled();
            list->F_Alcadas_Compra_Detalhe->B_Sair->click();
        });
        list->btnNovo->click();
        QVERIFY(isNew.waitDone());
        QVERIFY(companyEnabled);
        // The new record gets id 3, after the two existing headers, with company 1, the current
        // user, not applied and inactive.
        QCOMPARE(fresh.value("ID_ALCADA_WF").toInt(), 3);
        QCOMPARE(fresh.value("CODIGO_EMPRESA").toInt(), 1);
        QCOMPARE(fresh.value("USUARIO_CRIACAO").toString(), QString("GERENTE"));
        QCOMPARE(fresh.value("SITUACAO").toInt(), 0);
        QCOMPARE(fresh.value("ATIVO").toInt(), 0);
        // Left without rules: nothing was written.
        QCOMPARE(list->MainTable->recordCount(), 2);
        // The database also still holds two headers.
        QCOMPARE(lib->scalar("SELECT count(*) FROM dorva_ger.alcada_wf"), QString("2"));
    }

    void actionsThatChangeRulesNeedTheUpdateRight() {
        open();
        selectCompany(2);
        // The rights change after the list opened: the actions check them.
        setXeRights(*lib, "GERENTE", false, true, false);
        // Hiding and showing the window again makes it read the rights anew. With update denied,
        // the three actions that change rules go off.
        list->hide();
        list->show();
        for (plat::ToolButton *b : {list->btnAplicar, list->btnDesativar, list->btnCopiar})
            QVERIFY(!b->isEnabled());
    }
};

QTEST_MAIN(tst_U_Alcadas_Compra)
#include "tst_U_Alcadas_Compra.moc"
