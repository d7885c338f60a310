// The approval-level detail over the demo rules, opened from the list as a
// user does: the band area, new rules and bands with their picks, the
// approver buttons, "Alçada Valor", deletions, the rule copy, saving,
// leaving with unsaved changes and the read-only look, against the real
// test database.
#include "AlcaplugSuite.h"
#include "C_PesquisaGlobalXEReport.h"
#include "LayoutCheck.h"
#include "LibraryXE.h"
#include "ModalAnswerer.h"
#include "U_Alcadas_Compra.h"
#include "U_Alcadas_Compra_Detalhe.h"
#include "XeRecordTable.h"
#include "app/Application.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DBText.h"
#include "grids/Grid.h"
#include "grids/GridCell.h"
#include "grids/GridColumn.h"
#include "grids/GridModel.h"
#include "grids/GridTableView.h"
#include "windows/ToolButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

namespace {

using Detail = TF_Alcadas_Compra_Detalhe;
using Step = std::function<void(Detail &)>;

// Drives the approval-level detail through the list form's buttons and checks what it shows and
// what it writes to the test database. Each test opens a fresh list with openList and
// selectCompany, then builds a ModalAnswerer chain: the first step runs inside the detail once it
// opens, each .then step handles the next window, and strings such as "OK" or "Yes" answer message
// boxes. Clicks that open a further window are deferred through zero-delay timers (clickLater,
// clickLevelButton), so the current step returns before the new window takes over. Results are
// read afterwards through answer.text(n), where n counts steps from 0, and through scalar queries;
// cleanup drops the list between tests.
void clickLater(QAbstractButton *button) {
    QTimer::singleShot(0, button, [button] { button->click(); });
}

// Chooses, in the open pick, the row whose column 0 reads value.
ModalAnswerer::Action pickRow(const QString &value) {
    // The pick is the shared F_PesquisaGlobalXEReport form, so the action locates on whatever the
    // query's first field is called; one helper serves family, group and cost-object picks alike.
    // If the locate fails, QVERIFY2 leaves the step with the searched value as its message, and
    // B_OK is never pressed.
    return [value](QWidget *modal) {
        plat::Query *q = F_PesquisaGlobalXEReport->Query;
        QVERIFY2(q->locate(q->field(0).fieldName(), value), qPrintable(value));
        modal->findChild<plat::ToolButton *>("B_OK")->click();
    };
}

// The pick's rows, column 0 of each.
QStringList pickRows() {
    // Reads every row by index, not by moving the current record, so it can run before pickRow
    // chooses a row without changing the pick's position.
    QStringList rows;
    plat::Query *q = F_PesquisaGlobalXEReport->Query;
    for (int row = 0; row < q->recordCount(); ++row)
        rows << q->valueAt(row, 0).toString();
    return rows;
}

// Clicks the approver button of a cell as the user does, once the
// answerer's step is over (the click may open a window of its own).
void clickLevelButton(plat::GridTableView *view, int row, int level) {
    // Level n maps to field NOME_Nn; for example, level 2 is the NOME_N2 column. The cell is
    // scrolled into view first because visualRect gives a usable rectangle only for a visible
    // cell, and levelButtonArea takes the button's part of it. The click is queued with the view
    // as context, so the step returns first and the click is dropped if the view is gone.
    const int column = view->indexOf(view->columnByField(QStringLiteral("NOME_N%1").arg(level)));
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    const QRect button = Detail::levelButtonArea(view->visualRect(index));
    QTimer::singleShot(0, view, [view, button] {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
    });
}

} // namespace

// Holds one list form per test. Every detail is reached through that list, so each test must call
// openList before using detail().
class tst_U_Alcadas_Compra_Detalhe : public AlcaplugDatabaseSuite {
    Q_OBJECT
    plat::FormPtr<TF_Alcadas_Compra> list;

    // Dereferences the list's detail form, so it is valid only while list holds a form.
    Detail &detail() { return *list->F_Alcadas_Compra_Detalhe; }

    // The library session is started for the user before the form is built, so the list opens with
    // that user's rights; GERENTE is the user most tests expect in usuario_alteracao.
    void openList(const QString &user = QStringLiteral("GERENTE")) {
        startLibrary(user);
        list = plat::makeForm<TF_Alcadas_Compra>(nullptr);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    }
    // The detail opens on the header the list's MainTable points at, so this picks which company's
    // rules btnAltera shows.
    void selectCompany(int empresa) { QVERIFY(list->MainTable->locate("CODIGO_EMPRESA", empresa)); }
    QString scalar(const QString &sql, const QStringList &params = {}) {
        return lib->scalar(sql, params);
    }
    // Returns "situacao,usuario_alteracao", with "-" when no user is stored. For example,
    // "2,GERENTE" is what the tests read as a header left pending by GERENTE, and "1,GERENTE" as
    // one left as stored.
    QString header(int empresa) {
        return scalar("SELECT situacao || ',' || coalesce(usuario_alteracao, '-') FROM "
                      "dorva_ger.alcada_wf WHERE codigo_empresa = $1",
                      {QString::number(empresa)});
    }

private slots:
    // Drops the list, and with it the detail, before the base suite's own cleanup runs, so no form
    // from one test is still open in the next.
    void cleanup() {
        list.reset();
        AlcaplugDatabaseSuite::cleanup();
    }

    void opensOnTheHeadersRules() {
        openList();
        selectCompany(1);
        QString tab, company, situation;
        QStringList stock, direct, captions;
        // Starts as true, so the final check fails if the step never runs and the value is never
        // read.
        bool bandsShown = true;
        // Everything is read inside the step while the detail is open, and compared only after
        // waitDone, because the detail is closed by the time btnAltera's click has been handled.
        ModalAnswerer answer([&](QWidget *) {
            Detail &d = detail();
            tab = d.pgcAlcadas->tabText(d.pgcAlcadas->currentIndex());
            company = d.Combo_Empresa->currentText();
            situation = d.txtSituacao->text();
            for (int r = 0; r < d.Q_Estoque->recordCount(); ++r)
                stock << d.Q_Estoque->valueAt(r, 0).toString();
            for (int r = 0; r < d.Q_AplicacaoDireta->recordCount(); ++r)
                direct << d.Q_AplicacaoDireta->valueAt(r, 0).toString();
            for (plat::GridColumn *c : d.stockTab.rulesView->columns())
                captions << c->caption();
            // The first rule names its approvers itself: no bands.
            bandsShown = d.Q_EstoqueValor->isActive() || d.stockTab.bandsGrid->isEnabled();
            d.B_Sair->click();
        });
        // Opens the detail on company 1's header; the answerer's first step runs inside it.
        list->btnAltera->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(tab, QString(" Estoque "));
        QCOMPARE(company, QString("( 01) Comércio de Peças Ação Ltda"));
        QCOMPARE(situation, QString("Regras aplicadas"));
        // Stock by family and group, direct application by description.
        QCOMPARE(stock, QStringList({"1", "2", "3"}));
        QCOMPARE(direct, QStringList({"2", "1"}));
        QCOMPARE(captions, QStringList({"Regra #", "Família", "Descrição", "Grupo", "Descrição",
                                        "Alçada Valor", "Nível 1", "Nível 2", "Nível 3", "Nível 4",
                                        "Alterado em"}));
        QVERIFY(!bandsShown);
    }

    void bandAreaFollowsTheRule() {
        openList();
        selectCompany(1);
        QStringList bands;
        QColor bandHeader, ruleHeader, cellOdd, cellEven;
        bool areaEnabled = false;
        ModalAnswerer answer([&](QWidget *) {
            Detail &d = detail();
            // Record 2 is the rule with stored bands; moving onto it is what enables the band
            // area.
            d.Q_Estoque->setRecNo(2);
            areaEnabled = d.stockTab.bandsGrid->isEnabled() &&
                          d.stockTab.addBandButton->isEnabled() &&
                          d.stockTab.bandsLabel->isEnabled();
            // Reads the displayed text through the grid model rather than the field, so the
            // formatting with the product's separators is what gets compared.
            for (int r = 0; r < d.Q_EstoqueValor->recordCount(); ++r)
                bands << d.stockTab.bandsView->gridModel()
                             ->data(d.stockTab.bandsView->model()->index(r, 0))
                             .toString();
            bandHeader = d.stockTab.bandsView->columnAt(0)->headerColor();
            ruleHeader = d.stockTab.rulesView->columnByField("NOME_N1")->headerColor();
            plat::GridTableView *v = d.stockTab.bandsView;
            plat::CellStyle odd, even;
            // Calls the style hook directly: row 1 counts as odd and gets lightness 85, row 0
            // counts as even and gets 90. Per adjustedLightness, these turn (255,255,128) into
            // about (255,255,204) and (255,255,233).
            v->OnCellStyle({v, 1, v->columnAt(0)}, odd);
            v->OnCellStyle({v, 0, v->columnAt(0)}, even);
            cellOdd = odd.background;
            cellEven = even.background;
            d.B_Sair->click();
        });
        list->btnAltera->click();
        QVERIFY(answer.waitDone());
        QVERIFY(areaEnabled);
        // Sorted by amount, with the product's separators.
        QCOMPARE(bands, QStringList({"1.000,00", "10.000,00", "150.000,00"}));
        // The band header and the approver-level headers share the one yellow, which is also the
        // base colour of the row shading.
        QCOMPARE(bandHeader, QColor(255, 255, 128));
        QCOMPARE(ruleHeader, QColor(255, 255, 128));
        QCOMPARE(cellOdd, AjustaLuminosidade(QColor(255, 255, 128), 85));
        QCOMPARE(cellEven, AjustaLuminosidade(QColor(255, 255, 128), 90));
    }

    // Lightness runs from 0, which gives black, up to 100, which gives white; 130 is clamped to
    // 100, so it also gives (255,255,255).
    void adjustedLightness_data() {
        QTest::addColumn<int>("lightness");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("85") << 85 << QColor(255, 255, 204);
        QTest::newRow("90") << 90 << QColor(255, 255, 233);
        QTest::newRow("0") << 0 << QColor(0, 0, 0);
        QTest::newRow("above 100 is 100") << 130 << QColor(255, 255, 255);
    }
    void adjustedLightness() {
        QFETCH(int, lightness);
        QFETCH(QColor, colour);
        const QColor adjusted = AjustaLuminosidade(QColor(255, 255, 128), lightness);
        // Each channel may differ by 1 from the expected value, so rounding in the lightness
        // conversion does not fail the check.
        QVERIFY2(qAbs(adjusted.red() - colour.red()) <= 1 &&
                     qAbs(adjusted.green() - colour.green()) <= 1 &&
                     qAbs(adjusted.blue() - colour.blue()) <= 1,
                 qPrintable(adjusted.name()));
    }

    void newRuleWithAnApprover() {
        openList();
        selectCompany(1);
        QStringList offered, people;
        int focusedLevel = 0;
        // Step 0 only queues the add, so the subject pick opens after this step returns and is
        // handled by step 1.
        ModalAnswerer answer([&](QWidget *) { clickLater(detail().stockTab.addButton); });
        answer
            .then([&](QWidget *modal) {
                offered = pickRows();
                pickRow("2")(modal); // 2/2 MATERIAL ELÉTRICO
            })
            .then([&](QWidget *) {
                Detail &d = detail();
                // Stores 1 when the new rule leaves focus on its first approver column, so the
                // user can name an approver straight away.
                focusedLevel = d.stockTab.rulesView->focusedColumn()->fieldName() == "NOME_N1";
                // The new row is the current one, so its index is where the level-1 button is
                // clicked; that click opens the people pick handled next.
                clickLevelButton(d.stockTab.rulesView, d.Q_Estoque->currentIndex(), 1);
            })
            .then([&](QWidget *modal) {
                plat::Query *q = F_PesquisaGlobalXEReport->Query;
                // Column 1 holds the person's name, while the locate below matches on Username.
                for (int r = 0; r < q->recordCount(); ++r)
                    people << q->valueAt(r, 1).toString();
                QVERIFY(q->locate("Username", "MDIRETORA"));
                modal->findChild<plat::ToolButton *>("B_OK")->click();
            })
            .then([&](QWidget *) {
                // Not written until the row is posted.
                QCOMPARE(scalar("SELECT count(*) FROM dorva_ger.alcada_wf_grupo WHERE "
                                "id_alcada_wf = 1"),
                         QString("3"));
                // Posting writes the rule at once, so the database already holds it once B_Sair
                // has closed the window.
                detail().Q_Estoque->post();
                clickLater(detail().B_Sair);
            });
        list->btnAltera->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.texts().join('|')));
        // Subjects with a rule in this company are not offered, those of
        // another company's rules are.
        QCOMPARE(offered, QStringList({"1", "2", "3", "4", "4"}));
        QVERIFY(focusedLevel);
        // Active employees with a user name only, by name.
        QCOMPARE(people, QStringList({"Carla Compradora", "DORVAL ADMINISTRADOR", "GERSON GERENTE",
                                      "MARIA DIRETORA", "PAULO SUPERVISOR"}));
        // Expected text: family/group "2/2", alcada_valor 0 (no bands), nivel_1 MDIRETORA,
        // alterado 1, and usuario_criacao GERENTE.
        QCOMPARE(scalar("SELECT codigo_familia || '/' || codigo_grupo || ' ' || alcada_valor || "
                        "' ' || nivel_1 || ' ' || alterado || ' ' || usuario_criacao FROM "
                        "dorva_ger.alcada_wf_grupo WHERE id_alcada_wf = 1 AND codigo_grupo = 2"),
                 QString("2/2 0 MDIRETORA 1 GERENTE"));
        // The header is marked as having pending changes.
        QCOMPARE(header(1), QString("2,GERENTE"));
    }

    // None, zero and a negative amount must all be refused the same way.
    void bandsNeedAnAmount_data() {
        QTest::addColumn<QVariant>("amount");
        QTest::newRow("none") << QVariant();
        QTest::newRow("zero") << QVariant(0.0);
        QTest::newRow("negative") << QVariant(-5.0);
    }
    // Steps: 0 adds a band to rule 2, 1 sets the amount and leaves, 2 answers the warning, 3 fixes
    // the amount and leaves again. That is why text(2) and type(2) carry the refusal.
    void bandsNeedAnAmount() {
        QFETCH(QVariant, amount);
        openList();
        selectCompany(1);
        bool stayedOpen = false;
        ModalAnswerer answer([&](QWidget *) {
            detail().Q_Estoque->setRecNo(2);
            clickLater(detail().stockTab.addBandButton);
        });
        answer
            .then([&](QWidget *) {
                // An empty QVariant sets the field to null, which the "none" row relies on.
                detail().Q_EstoqueValor->fieldByName("ALCADA_VALOR").setValue(amount);
                clickLater(detail().B_Sair);
            })
            .then("OK")
            .then([&](QWidget *modal) {
                // The warning returns to the detail, so the next modal the answerer sees is the
                // detail itself and not the list.
                stayedOpen = modal == &detail();
                // The row stays in edit: now with an amount it is saved.
                detail().Q_EstoqueValor->fieldByName("ALCADA_VALOR").setValue(500.0);
                clickLater(detail().B_Sair);
            });
        list->btnAltera->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.texts().join('|')));
        QCOMPARE(answer.text(2), QString("O valor da Alçada não foi informado!"));
        QCOMPARE(answer.type(2), QString("Warning"));
        QVERIFY(stayedOpen);
        // The 500.00 band joins the three stored ones, so four amounts in all, ordered by the
        // query.
        QCOMPARE(scalar("SELECT string_agg(alcada_valor::text, ' ' ORDER BY alcada_valor) FROM "
                        "dorva_ger.alcada_wf_grupo_valor WHERE id_alcada_wf_grupo = 2"),
                 QString("500.00 1000.00 10000.00 150000.00"));
    }

    // A band's amount is typed as its column holds it: numeric(15, 2),
    // above 0 (its check): no minus, no fourteenth whole digit.
    void bandAmountTypedAsItsColumnHoldsIt() {
        // The band is added and then cancelled, so only the editor's filtering is tested and
        // nothing is written.
        openList();
        selectCompany(1);
        QString typed;
        ModalAnswerer answer([&](QWidget *) {
            detail().Q_Estoque->setRecNo(2);
            clickLater(detail().stockTab.addBandButton);
        });
        answer.then([&](QWidget *) {
            plat::GridTableView *v = detail().stockTab.bandsView;
            v->setFocus();
            v->setCurrentIndex(v->model()->index(detail().Q_EstoqueValor->currentIndex(),
                                                 v->indexOf(v->columnByField("ALCADA_VALOR"))));
            v->edit(v->currentIndex());
            // If no editor with that name appears, typed stays empty and the comparison below
            // fails.
            if (auto *amount = v->findChild<QLineEdit *>("edtAlcadaValor")) {
                amount->selectAll();
                // The minus is refused and only 13 whole digits fit in numeric(15, 2), so
                // "-12345678901234" ends as "1234567890123".
                QTest::keyClicks(amount, "-12345678901234");
                typed = amount->text();
                QTest::keyClick(amount, Qt::Key_Escape);
            }
            // Cancels the appended band after the editor is closed, so rule 2 keeps its three
            // stored bands.
            detail().Q_EstoqueValor->cancel();
            clickLater(detail().B_Sair);
        });
        list->btnAltera->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.texts().join('|')));
        QCOMPARE(typed, QString("1234567890123"));
        QCOMPARE(scalar("SELECT count(*) FROM dorva_ger.alcada_wf_grupo_valor"
                        " WHERE id_alcada_wf_grupo = 2"),
                 QString("3"));
    }

    // Two bands of one amount within a rule are refused, on the screen
    // and by the server's key; another rule may use the amount.
    void oneBandPerAmount() {
        openList();
        selectCompany(1);
        ModalAnswerer answer([&](QWidget *) {
            detail().Q_Estoque->setRecNo(2);
            clickLater(detail().stockTab.addBandButton);
        });
        answer
            .then([&](QWidget *) {
                // 10000 already exists in rule 2, so leaving raises the duplicate warning read as
                // text(2).
                detail().Q_EstoqueValor->fieldByName("ALCADA_VALOR").setValue(10000.0);
                clickLater(detail().B_Sair);
            })
            .then("OK")
            .then([&](QWidget *) {
                // One cent more is a different amount and is accepted, as the list of amounts
                // below shows.
                detail().Q_EstoqueValor->fieldByName("ALCADA_VALOR").setValue(10000.01);
                clickLater(detail().B_Sair);
            });
        list->btnAltera->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.texts().join('|')));
        QCOMPARE(answer.text(2), QString("Já existe uma alçada de R$ 10.000,00 nesta regra!"));
        QCOMPARE(answer.type(2), QString("Warning"));
        QCOMPARE(scalar("SELECT string_agg(alcada_valor::text, ' ' ORDER BY alcada_valor) FROM "
                        "dorva_ger.alcada_wf_grupo_valor WHERE id_alcada_wf_grupo = 2"),
                 QString("1000.00 10000.00 10000.01 150000.00"));
        QString state;
        try {
            // Inserting directly skips the screen's check. A second 1000 in rule 2 must then trip
            // the table's unique key, which PostgreSQL reports as SQLSTATE 23505.
            lib->exec("INSERT INTO dorva_ger.alcada_wf_grupo_valor (id_alcada_wf_grupo_valor,"
                      " id_alcada_wf_grupo, alcada_valor) VALUES (9001, 2, 1000)");
        } catch (const testdb::DbError &e) {
            // state stays empty if the insert succeeds, so the comparison fails in that case too.
            state = e.sqlState();
        }
        QCOMPARE(state, QString("23505"));
    }

    // The subject picks bind the header's company; a header of a company
    // the user may not use (the session's company the host handed over)
    // writes no rule.
    void subjectPicksAndThePermittedCompany() {
        // The session starts as COMPRADOR. The company handed over as "7" is then synced, and the
        // list is built again so it opens under that session.
        openList(QStringLiteral("COMPRADOR"));
        alcaplug::DBSyncXE(lib->handover(QStringLiteral("7")));
        list = plat::makeForm<TF_Alcadas_Compra>(nullptr);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        // Statements are recorded from here on, so the subject pick's SQL can be examined
        // afterwards.
        plat::Trace::setEnabled(true);
        plat::Trace::clear();
        ModalAnswerer answer(
            [&](QWidget *) { clickLater(detail().directApplicationTab.addButton); });
        // Steps: 0 adds, 1 picks cost object 40, 2 saves, 3 answers the permission refusal
        // (text(3)), 4 drops the rule and leaves.
        answer.then(pickRow("40"))
            .then([&](QWidget *) { clickLater(detail().B_Grava); })
            .then("OK")
            .then([&](QWidget *) {
                // Drops the cached rule the refused save left behind, so leaving raises no
                // unsaved-changes question, for which the chain has no step.
                detail().Q_AplicacaoDireta->cancelUpdates();
                clickLater(detail().B_Sair);
            });
        list->btnNovo->click();
        // The entries are copied and tracing is switched off before any check runs.
        const QList<plat::TraceEntry> entries = plat::Trace::entries();
        plat::Trace::setEnabled(false);
        QVERIFY2(answer.waitDone(), qPrintable(answer.texts().join('|')));
        QCOMPARE(answer.text(3),
                 QString("Usuário não tem Permissão para esta Empresa! - Verifique!"));
        QCOMPARE(scalar("SELECT count(*) FROM dorva_ger.alcada_wf WHERE codigo_empresa = 7"),
                 QString("0"));
        QCOMPARE(scalar("SELECT count(*) FROM dorva_ger.alcada_wf_custo WHERE "
                        "codigo_objeto_custo = 40"),
                 QString("0"));
        bool bound = false;
        // Every cost-object pick statement must take the company as the bound parameter
        // codigo_empresa, and never as a literal 7 in the SQL. At least one such statement must
        // have run.
        for (const plat::TraceEntry &e : entries) {
            if (!e.statement.contains("FROM DORVA_GER.OBJETO_CUSTO o"))
                continue;
            QVERIFY2(!e.statement.contains("codigo_empresa = 7"), qPrintable(e.statement));
            bound = bound || e.paramValue("codigo_empresa") == "7";
        }
        QVERIFY(bound);
    }

    void deletingARuleWithBands() {
        openList();
        selectCompany(1);
        ModalAnswerer answer([&](QWidget *) {
            detail().Q_Estoque->setRecNo(2);
            // Deleting rule 2 while it has bands is refused; step 1 answers that message, read as
            // text(1).
            clickLater(detail().stockTab.deleteButton);
        });
        answer.then("OK").then([&](QWidget *) {
            // Its bands first, then the rule.
            for (int i = 0; i < 3; ++i) {
                ModalAnswerer yes("Yes");
                detail().stockTab.deleteBandButton->click();
                QVERIFY(yes.waitDone());
                QCOMPARE(yes.text(), QString("Confirma a exclusão do registro?"));
            }
            QVERIFY(!detail().stockTab.deleteBandButton->isEnabled());
            ModalAnswerer yes("Yes");
            detail().stockTab.deleteButton->click();
            QVERIFY(yes.waitDone());
            clickLater(detail().B_Sair);
        });
        list->btnAltera->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.texts().join('|')));
        QCOMPARE(answer.text(1),
                 QString("Existem registros de alçadas de valores relacionados. Você precisa "
                         "eliminá-los antes de excluir o registro."));
        QCOMPARE(scalar("SELECT count(*) FROM dorva_ger.alcada_wf_grupo WHERE "
                        "id_alcada_wf_grupo = 2"),
                 QString("0"));
        QCOMPARE(scalar("SELECT count(*) FROM dorva_ger.alcada_wf_grupo_valor WHERE "
                        "id_alcada_wf_grupo = 2"),
                 QString("0"));
        // A deletion leaves the header pending too.
        QCOMPARE(header(1), QString("2,GERENTE"));
    }

    void approvalAmountBox() {
        openList();
        selectCompany(1);
        bool enabledAfterTick = false, bandsOpen = false;
        QString valueAfterRefusal;
        ModalAnswerer answer([&](QWidget *) {
            Detail &d = detail();
            plat::GridTableView *v = d.stockTab.rulesView;
            const int column = v->indexOf(v->columnByField("ALCADA_VALOR"));
            // Rule 1 has no bands: ticking opens an empty band area.
            v->gridModel()->toggle(v->model()->index(0, column));
            enabledAfterTick =
                d.stockTab.bandsGrid->isEnabled() && d.stockTab.addBandButton->isEnabled();
            bandsOpen = d.Q_EstoqueValor->isActive() && d.Q_EstoqueValor->isEmpty();
            // Rule 2's stored bands keep its box ticked.
            QTimer::singleShot(
                0, v, [v, column] { v->gridModel()->toggle(v->model()->index(1, column)); });
        });
        answer.then("OK").then([&](QWidget *) {
            // Read as text: "1" means the box stayed ticked after the refusal. The edit is then
            // cancelled so leaving does not ask about it.
            valueAfterRefusal = detail().Q_Estoque->fieldByName("ALCADA_VALOR").asString();
            detail().Q_Estoque->cancel();
            clickLater(detail().B_Sair);
        });
        list->btnAltera->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.texts().join('|')));
        QVERIFY(enabledAfterTick);
        QVERIFY(bandsOpen);
        QCOMPARE(answer.text(1),
                 QString("Existem registros de alçadas de valores relacionados. Você precisa "
                         "eliminá-los antes de desmarcar esta opção."));
        QCOMPARE(valueAfterRefusal, QString("1"));
        // The tick was saved at once.
        QCOMPARE(scalar("SELECT alcada_valor FROM dorva_ger.alcada_wf_grupo WHERE "
                        "id_alcada_wf_grupo = 1"),
                 QString("1"));
        QCOMPARE(scalar("SELECT alcada_valor FROM dorva_ger.alcada_wf_grupo WHERE "
                        "id_alcada_wf_grupo = 2"),
                 QString("1"));
    }

    void unlinkingAnApproverWritesAtOnce() {
        openList();
        selectCompany(1);
        ModalAnswerer answer([&](QWidget *) {
            // Row 2 is the third rule, whose level-2 approver is linked. The click asks the "Yes"
            // question answered by step 1.
            clickLevelButton(detail().stockTab.rulesView, 2, 2); // rule 3, GERENTE at level 2
        });
        answer.then("Yes").then([&](QWidget *) {
            // Checked inside the step, while the detail is still open, to prove the unlink was
            // written before any save or exit; alterado 1 marks the rule as changed.
            QCOMPARE(scalar("SELECT coalesce(nivel_2, 'null') || ' ' || alterado FROM "
                            "dorva_ger.alcada_wf_grupo WHERE id_alcada_wf_grupo = 3"),
                     QString("null 1"));
            QCOMPARE(detail().Q_Estoque->fieldByName("NOME_N2").asString(), QString());
            clickLater(detail().B_Sair);
        });
        list->btnAltera->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.texts().join('|')));
        QCOMPARE(answer.text(1), QString("Desvincluar o Funcionário da alçada nesse nível?"));
    }

    void everyPostIsWrittenAtOnce() {
        openList();
        // Company 2's header; its direct-application row with id 3 is the one edited.
        selectCompany(2);
        ModalAnswerer answer([&](QWidget *) {
            plat::Query *q = detail().Q_AplicacaoDireta;
            q->edit();
            q->fieldByName("NIVEL_2").setValue("GERENTE");
            q->post();
            clickLater(detail().B_Sair);
        });
        list->btnAltera->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.texts().join('|')));
        // Nothing left to ask about when closing.
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(scalar("SELECT nivel_2 FROM dorva_ger.alcada_wf_custo WHERE "
                        "id_alcada_wf_custo = 3"),
                 QString("GERENTE"));
        QCOMPARE(header(2), QString("2,GERENTE"));
    }

    void unsavedChangesQuestion_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("no stays") << "No";
        QTest::newRow("yes drops them") << "Yes";
    }
    void unsavedChangesQuestion() {
        QFETCH(QString, answer);
        openList();
        selectCompany(2);
        bool stayed = false;
        // A change that its save refused stays in the change log.
        lib->exec("ALTER TABLE dorva_ger.alcada_wf_custo ADD CONSTRAINT sem_gerente "
                  "CHECK (nivel_2 <> 'GERENTE')");
        ModalAnswerer answerer([&](QWidget *) {
            plat::Query *q = detail().Q_AplicacaoDireta;
            q->edit();
            q->fieldByName("NIVEL_2").setValue("GERENTE");
            // Posted from a zero timer through plat::guarded, so the refusal comes as a window
            // that the "OK" step answers, after this step has returned.
            QTimer::singleShot(0, &detail(), [q] { plat::guarded(q, [q] { q->post(); }); });
        });
        // Steps: 0 edits and posts, 1 answers the refusal, 2 cancels the edit and leaves, 3
        // answers the unsaved-changes question with this row's answer. Hence text(3).
        answerer.then("OK")
            .then([&](QWidget *) {
                detail().Q_AplicacaoDireta->cancel();
                clickLater(detail().B_Sair);
            })
            .then(answer);
        if (answer == "No")
            answerer.then([&](QWidget *modal) {
                // Under "No" the detail stays open, so the next modal is the visible detail; its
                // pending updates are then dropped so the second exit asks nothing.
                stayed = modal == &detail() && modal->isVisible();
                detail().Q_AplicacaoDireta->cancelUpdates();
                clickLater(detail().B_Sair);
            });
        list->btnAltera->click();
        QVERIFY2(answerer.waitDone(), qPrintable(answerer.texts().join('|')));
        QCOMPARE(answerer.text(3), QString("Há alterações realizadas que não foram salvas, deseja "
                                           "realmente sair sem salvá-las?"));
        QCOMPARE(stayed, answer == "No");
        // With either answer the refused value never reaches the table, so nivel_2 stays null.
        QVERIFY(scalar("SELECT nivel_2 FROM dorva_ger.alcada_wf_custo WHERE "
                       "id_alcada_wf_custo = 3")
                    .isNull());
    }

    void saveMarksTheHeaderPending() {
        openList();
        selectCompany(1);
        // The server clock is fixed so that data_alteracao can be compared to the second.
        lib->fixServerClock("2026-02-03 04:05:06");
        ModalAnswerer answer([&](QWidget *) { clickLater(detail().B_Grava); });
        list->btnAltera->click();
        QVERIFY(answer.waitDone());
        // The save sets situacao to 2, records the saving user, and stamps data_alteracao from the
        // server clock.
        QCOMPARE(scalar("SELECT situacao || ' ' || usuario_alteracao || ' ' || "
                        "to_char(data_alteracao, 'YYYY-MM-DD HH24:MI:SS') FROM "
                        "dorva_ger.alcada_wf WHERE id_alcada_wf = 1"),
                 QString("2 GERENTE 2026-02-03 04:05:06"));
    }

    // "&Grava" refused by the database shows why and keeps the window open
    // with the header as stored.
    void aRefusedSaveIsShown() {
        openList();
        selectCompany(1);
        // This check forbids exactly the situacao 2 that a save writes, so B_Grava must fail.
        lib->exec("ALTER TABLE dorva_ger.alcada_wf ADD CONSTRAINT sem_pendencia "
                  "CHECK (situacao <> 2)");
        bool stayed = false;
        ModalAnswerer answer([&](QWidget *) { clickLater(detail().B_Grava); });
        answer.then("OK").then([&](QWidget *modal) {
            stayed = modal == &detail() && modal->isVisible();
            clickLater(detail().B_Sair);
        });
        list->btnAltera->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.texts().join('|')));
        // The message shown carries the database's error, which names the violated check.
        QVERIFY2(answer.text(1).contains("sem_pendencia"), qPrintable(answer.text(1)));
        QVERIFY(stayed);
        // The header is unchanged: still state 1, as stored.
        QCOMPARE(header(1), QString("1,GERENTE"));
    }

    void copyingARule_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("message");
        // Only the stock copy reports success in a window. The direct-application row never has
        // its message read, because that family adds no "OK" step.
        QTest::newRow("stock, with its bands") << "Estoque"
                                               << "Cópia realizada com sucesso.";
        QTest::newRow("direct application") << "AplicacaoDireta"
                                            << "";
    }
    void copyingARule() {
        QFETCH(QString, family);
        QFETCH(QString, message);
        openList();
        selectCompany(1);
        const bool stock = family == "Estoque";
        int lastRow = -1;
        ModalAnswerer answer([&](QWidget *) {
            Detail &d = detail();
            // Both families share the ApprovalTab shape, so one path drives either tab.
            ApprovalTab &tab = stock ? d.stockTab : d.directApplicationTab;
            d.pgcAlcadas->setCurrentWidget(tab.page);
            // Rule 2 of either family splits into bands.
            QVERIFY(tab.rules->locate(tab.rules->field(0).fieldName(), 2));
            clickLater(tab.copyButton);
        });
        // The copy's target is chosen in the pick: family 4 for stock, which is family 4 group 1
        // in the checks below, and cost object 40 for direct application.
        answer.then(pickRow(stock ? "4" : "40"));
        if (stock)
            answer.then("OK");
        answer.then([&](QWidget *) {
            ApprovalTab &tab = stock ? detail().stockTab : detail().directApplicationTab;
            // recNo is compared to recordCount, so 1 means the copy was appended and left current
            // as the last rule.
            lastRow = tab.rules->recNo() == tab.rules->recordCount();
            clickLater(detail().B_Sair);
        });
        list->btnAltera->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.texts().join('|')));
        if (stock)
            QCOMPARE(answer.text(2), message);
        QVERIFY(lastRow);
        const QString table = stock ? "grupo" : "custo";
        const QString subject =
            stock ? "codigo_familia = 4 AND codigo_grupo = 1" : "codigo_objeto_custo = 40";
        // The copied rule keeps alcada_valor 1 and is marked alterado.
        QCOMPARE(scalar(QString("SELECT alcada_valor || ' ' || alterado FROM "
                                "dorva_ger.alcada_wf_%1 WHERE id_alcada_wf = 1 AND %2")
                            .arg(table, subject)),
                 QString("1 1"));
        // Rule 2's bands come along: 3 for stock and 2 for direct application. Each copied band
        // has alterado 1, so the sum equals the count, for example "3 3".
        QCOMPARE(scalar(QString("SELECT count(*) || ' ' || sum(v.alterado) FROM "
                                "dorva_ger.alcada_wf_%1_valor v JOIN dorva_ger.alcada_wf_%1 r "
                                "USING (id_alcada_wf_%1) WHERE r.id_alcada_wf = 1 AND %2")
                            .arg(table, subject)),
                 QString(stock ? "3 3" : "2 2"));
        // Both families mark the header pending.
        QCOMPARE(header(1), QString("2,GERENTE"));
    }

    void newHeaderIsWrittenBeforeItsRules() {
        openList();
        // Company 7 starts with no header, so any row found afterwards was created by this test.
        QVERIFY(scalar("SELECT count(*) FROM dorva_ger.alcada_wf WHERE codigo_empresa = 7") == "0");
        bool companyLocked = false;
        ModalAnswerer answer([&](QWidget *) {
            // Chooses company 7 by key in the new header before any rule is added.
            detail().Combo_Empresa->setKeyValue(7);
            clickLater(detail().directApplicationTab.addButton);
        });
        answer.then(pickRow("40")).then([&](QWidget *) {
            // Posting the first rule writes the new header before the rule, since the rule refers
            // to it; the company combo then turns off, because the header now exists.
            detail().Q_AplicacaoDireta->post();
            companyLocked = !detail().Combo_Empresa->isEnabled();
            clickLater(detail().B_Sair);
        });
        list->btnNovo->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.texts().join('|')));
        QVERIFY(companyLocked);
        // The new header is state 2 and ativo 0, and it holds the cost-object 40 rule.
        QCOMPARE(scalar("SELECT a.situacao || ' ' || a.ativo || ' ' || c.codigo_objeto_custo "
                        "FROM dorva_ger.alcada_wf a JOIN dorva_ger.alcada_wf_custo c USING "
                        "(id_alcada_wf) WHERE a.codigo_empresa = 7"),
                 QString("2 0 40"));
        // The list now holds three headers: the two demo companies plus company 7.
        QCOMPARE(list->MainTable->recordCount(), 3);
    }

    void aCompanyKeepsOneHeader() {
        openList();
        ModalAnswerer answer([&](QWidget *) {
            // The current company (1) has its header already.
            clickLater(detail().B_Grava);
        });
        // Step 1 answers the refusal, read as text(1); step 2 leaves.
        answer.then("OK").then([&](QWidget *) { clickLater(detail().B_Sair); });
        list->btnNovo->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.texts().join('|')));
        QCOMPARE(answer.text(1), QString("A Empresa selecionada já possui parametrizações feitas. "
                                         "Altere as regras existentes dessa Empresa."));
        // The table keeps its two headers, so the refused save inserted nothing.
        QCOMPARE(scalar("SELECT count(*) FROM dorva_ger.alcada_wf"), QString("2"));
    }

    void readOnlyWithoutTheUpdateRight() {
        openList("GERENTE");
        // Gives GERENTE the rights the read-only look needs; the list is hidden and shown again
        // afterwards, before the detail opens.
        setXeRights(*lib, "GERENTE", false, true, false);
        list->hide();
        list->show();
        selectCompany(1);
        QStringList disabled;
        ModalAnswerer answer([&](QWidget *) {
            Detail &d = detail();
            d.Q_Estoque->setRecNo(2);
            // Five buttons per tab across two tabs, plus B_Novo and B_Grava, make the expected 12;
            // B_Sair must stay on so the window can close.
            for (ApprovalTab *tab : {&d.stockTab, &d.directApplicationTab})
                for (plat::ToolButton *b : {tab->addButton, tab->deleteButton, tab->copyButton,
                                            tab->addBandButton, tab->deleteBandButton})
                    if (!b->isEnabled())
                        disabled << b->objectName();
            for (plat::ToolButton *b : {d.B_Novo, d.B_Grava, d.B_Sair})
                if (!b->isEnabled())
                    disabled << b->objectName();
            QVERIFY(d.stockTab.rulesView->isReadOnly());
            QVERIFY(d.stockTab.bandsView->isReadOnly());
            // The box cannot be unticked, the approver buttons do nothing.
            plat::GridTableView *v = d.stockTab.rulesView;
            // toggle returns false when the grid refuses the change, as the read-only box must.
            QVERIFY(!v->gridModel()->toggle(
                v->model()->index(0, v->indexOf(v->columnByField("ALCADA_VALOR")))));
            // The approver button is clicked anyway; if it opened a pick, the next step would
            // receive that pick instead of the detail.
            clickLevelButton(v, 0, 1);
        });
        bool nothingOpened = false;
        answer.then([&](QWidget *modal) {
            nothingOpened = modal == &detail();
            detail().B_Sair->click();
        });
        list->btnAltera->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.texts().join('|')));
        QVERIFY(nothingOpened);
        QCOMPARE(disabled.size(), 12);
        QVERIFY(!disabled.contains("B_Sair"));
        // Nothing was saved: the header keeps state 1.
        QCOMPARE(header(1), QString("1,GERENTE"));

        // The next opening with the right gives everything back.
        setXeRights(*lib, "GERENTE", false, false, false);
        bool allEnabled = false;
        ModalAnswerer again([&](QWidget *) {
            Detail &d = detail();
            allEnabled = d.B_Novo->isEnabled() && d.B_Grava->isEnabled() &&
                         d.stockTab.addButton->isEnabled() && !d.stockTab.rulesView->isReadOnly();
            d.B_Sair->click();
        });
        list->btnAltera->click();
        QVERIFY(again.waitDone());
        QVERIFY(allEnabled);
    }

    // Without the update right "&Novo" and "&Grava" are off from the
    // moment the window shows, not only once it is activated.
    void readOnlyAsSoonAsShown() {
        openList("GERENTE");
        setXeRights(*lib, "GERENTE", false, true, false);
        list->hide();
        list->show();
        selectCompany(1);
        // Records which of the three buttons are enabled at the detail's first activation, which
        // is the earliest moment the user can reach them.
        struct BeforeActivation : QObject {
            Detail *d = nullptr;
            QStringList enabled;
            bool seen = false;
            bool eventFilter(QObject *watched, QEvent *event) override {
                if (watched == d && event->type() == QEvent::WindowActivate && !seen) {
                    seen = true;
                    for (plat::ToolButton *b : {d->B_Novo, d->B_Grava, d->B_Sair})
                        if (b->isEnabled())
                            enabled << b->objectName();
                }
                // Returns false so the event still reaches the detail.
                return false;
            }
        } watch;
        watch.d = &detail();
        // Installed before btnAltera opens the detail, so the first WindowActivate is caught.
        detail().installEventFilter(&watch);
        ModalAnswerer answer([&](QWidget *) {
            LAYOUT_CHECK(&detail());
            detail().B_Sair->click();
        });
        list->btnAltera->click();
        // Removed as soon as the click returns, because watch is a local that must not outlive the
        // filter.
        detail().removeEventFilter(&watch);
        QVERIFY2(answer.waitDone(), qPrintable(answer.texts().join('|')));
        QVERIFY(watch.seen);
        QCOMPARE(watch.enabled, QStringList{"B_Sair"});
    }

    void enterMovesToTheNextCell() {
        openList();
        selectCompany(1);
        int before = -1, after = -1;
        ModalAnswerer answer([&](QWidget *) {
            plat::GridTableView *v = detail().stockTab.rulesView;
            v->setFocus();
            // Column 1 is the first column after "Regra #".
            v->setCurrentIndex(v->model()->index(0, 1));
            before = v->currentIndex().column();
            QTest::keyClick(v, Qt::Key_Return);
            after = v->currentIndex().column();
            detail().B_Sair->click();
        });
        list->btnAltera->click();
        QVERIFY(answer.waitDone());
        // Return moves one column to the right, from column 1 to column 2, instead of staying in
        // the cell.
        QCOMPARE(after, before + 1);
    }
};

QTEST_MAIN(tst_U_Alcadas_Compra_Detalhe)
#include "tst_U_Alcadas_Compra_Detalhe.moc"
