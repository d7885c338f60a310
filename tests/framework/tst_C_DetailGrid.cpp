// The record editors driven as a user would, over a list query of a test
// table: new entry, change, read-only look, deletion and the close
// question, in both generations.
#include "C_DetailGrid2.h"
#include "C_DetailGrid5.h"
#include "LibrarySuite.h"
#include "ModalAnswerer.h"
#include "RecordTable.h"
#include "TitleClick.h"
#include "U_Datamodule_Library.h"
#include "app/Application.h"
#include "data/Database.h"
#include "dbcontrols/DBEdit.h"
#include "grids/DBGrid.h"
#include "grids/GridColumn.h"
#include "lang/Translator.h"
#include "windows/MenuItem.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A button of a class derived from the tool button: a read-only view
// leaves it alone.
class OwnButton : public plat::ToolButton {
public:
    using plat::ToolButton::ToolButton;
};

// Puts edits bound to nome and obs, a detail grid and an OwnButton on the toolbar into either
// editor generation, so each test body runs unchanged on both.
template <class Base> class Editor : public Base {
public:
    explicit Editor(QWidget *parent, plat::DataSource *source) : Base(parent) {
        auto *layout = new QVBoxLayout(this->clientArea());
        E_NOME = new plat::DBEdit(source, "nome", this->clientArea());
        E_NOME->setObjectName("E_NOME");
        E_OBS = new plat::DBEdit(source, "obs", this->clientArea());
        E_OBS->setObjectName("E_OBS");
        G_Itens = new plat::DBGrid(this->clientArea(), "G_Itens");
        // The own button sits on the editor's toolbar, where the read-only view test checks that a
        // derived button class keeps its enabled state.
        B_Proprio = new OwnButton(this->ToolBar1, "B_Proprio", "&Próprio", QString());
        this->ToolBar1->addControl(B_Proprio);
        layout->addWidget(E_NOME);
        layout->addWidget(E_OBS);
        layout->addWidget(G_Itens);
        // The fifth generation takes its first field from the layout.
        if constexpr (std::is_same_v<Base, TF_DetailGrid5>)
            this->DesignedActiveControl = E_NOME;
        else
            this->FirstTabField = E_NOME;
    }
    plat::DBEdit *E_NOME;
    plat::DBEdit *E_OBS;
    plat::DBGrid *G_Itens;
    OwnButton *B_Proprio;
};

using Editor2 = Editor<TF_DetailGrid2>;
using Editor5 = Editor<TF_DetailGrid5>;

// Clicks once the answerer's step is over: a click that opens a message box
// would otherwise wait inside the step that has to answer it.
void clickLater(QAbstractButton *button) {
    // Passing the button as the context object means Qt drops the queued click if the button is
    // destroyed before the event loop runs it.
    QTimer::singleShot(0, button, [button] { button->click(); });
}

// What the error window shows; closes it.
QString errorText(QWidget *window) {
    // A window without Memo1 gives an empty text; the window is closed in either case so the
    // answerer can go on to its next step.
    auto *memo = window->findChild<QPlainTextEdit *>("Memo1");
    const QString text = memo ? memo->toPlainText() : QString();
    window->close();
    return text;
}

// Types text into an edit as the user does: focus, keys.
void type(plat::DBEdit *edit, const QString &text) {
    // Focus comes first so the keys land in this edit and leaving it later fires its exit
    // handling, as for a user.
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

// The editor's actions on both generations.
struct Either {
    // Exactly one of the two pointers is set; form(), with(), nome() and obs() choose the
    // fifth-generation one whenever e2 is null.
    Editor2 *e2 = nullptr;
    Editor5 *e5 = nullptr;
    plat::Form *form() const { return e2 ? static_cast<plat::Form *>(e2) : e5; }
    // Calls f with the editor's own type, so a generic lambda can reach methods each generation
    // declares for itself.
    template <class F> void with(F f) const { e2 ? f(*e2) : f(*e5); }
    void isNew(plat::Query &q) const {
        with([&](auto &e) { e.NovoRegistro(q); });
    }
    void change(plat::Query &q) const {
        with([&](auto &e) { e.AlteraRegistro(q); });
    }
    plat::DBEdit *nome() const { return e2 ? e2->E_NOME : e5->E_NOME; }
    plat::DBEdit *obs() const { return e2 ? e2->E_OBS : e5->E_OBS; }
};

} // namespace

class tst_C_DetailGrid : public LibrarySuite {
    Q_OBJECT
    std::unique_ptr<RecordList> list;
    // Both generations are rebuilt for every test on the same list source; editor() hands the
    // tests the one a data row asks for.
    plat::FormPtr<Editor2> editor2;
    plat::FormPtr<Editor5> editor5;

    Either editor(int generation) {
        // Any generation other than 2 picks the fifth.
        return generation == 2 ? Either{editor2.get(), nullptr} : Either{nullptr, editor5.get()};
    }

private slots:
    void initTestCase() {
        // The base setup runs first; the table is then made once for the whole suite.
        LibrarySuite::initTestCase();
        createRecordTable(*m_lib);
    }
    void init() {
        // Rows and rights are reset before the list is built, so the list's open reads the three
        // reset rows and the editors bound to its source start with full rights.
        resetRecordTable(*m_lib);
        setRights(*m_lib, false, false, false);
        list = std::make_unique<RecordList>();
        list->query.open();
        editor2 = plat::makeForm<Editor2>(nullptr, &list->source);
        editor5 = plat::makeForm<Editor5>(nullptr, &list->source);
    }
    void cleanup() {
        // The editors go before the list because they were given list->source.
        editor2.reset();
        editor5.reset();
        list.reset();
    }

    void layoutAndTexts();
    void newRecordUntouchedAsksNothing_data();
    void newRecordUntouchedAsksNothing();
    void closeQuestion_data();
    void closeQuestion();
    void refusedSaveKeepsEditing_data();
    void refusedSaveKeepsEditing();
    void onCommitRunsInTheTransaction();
    void deletion_data();
    void deletion();
    void deletionAnsweredByCaller_data();
    void deletionAnsweredByCaller();
    void readOnlyViewAndGivingBack_data();
    void readOnlyViewAndGivingBack();
    void exitHandlerRunsOnceAndIsSaved_data();
    void exitHandlerRunsOnceAndIsSaved();
    void consultaRegistro_data();
    void consultaRegistro();
    void newButtonSavesAndStartsAnother();
    void untouchedRecordOfEveryTypeAsksNothing_data();
    void untouchedRecordOfEveryTypeAsksNothing();
    void twoReadOnlyViewsThenNew_data();
    void twoReadOnlyViewsThenNew();
    void gridTitleSorts();
};

namespace {
// Gives tests that run on both editors a generation column with rows "2" and "5".
void addGenerations() {
    QTest::addColumn<int>("generation");
    QTest::newRow("2") << 2;
    QTest::newRow("5") << 5;
}
} // namespace

void tst_C_DetailGrid::layoutAndTexts() {
    QCOMPARE(editor2->objectName(), "F_DetailGrid2");
    QCOMPARE(editor2->size(), QSize(535, 245));
    QCOMPARE(editor2->B_Grava->toolTip(), "Grava e fecha a tela");
    QCOMPARE(editor5->objectName(), "F_DetailGrid5");
    QCOMPARE(editor5->size(), QSize(525, 347));
    QCOMPARE(editor5->B_Novo->toolTip(), "Gravar e inserir um registro");
    // The modify item of the second generation answers Alt+Return, that of the fifth plain Return.
    QCOMPARE(editor2->Modifica1->shortCut(), QKeySequence(Qt::ALT | Qt::Key_Return));
    QCOMPARE(editor5->Modifica1->shortCut(), QKeySequence(Qt::Key_Return));

    // As the compared captions show, language 3 gives English, 2 Spanish and 1 Portuguese; the
    // test ends on 1 so the other tests see the Portuguese texts.
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(3);
    QCOMPARE(editor2->Sair1->caption(), "E&xit");
    QCOMPARE(editor2->Adiciona1->caption(), "&Adds");
    QCOMPARE(editor2->Grava1->caption(), "&Grava");
    QCOMPARE(editor2->B_Novo->caption(), "&New");
    QCOMPARE(editor2->B_Sair->hint(), "Close the screen");
    // The item's text carries its shortcut after a tab.
    QVERIFY(editor2->Sair1->text().endsWith("\tEsc"));
    QCOMPARE(editor5->B_Novo->caption(), "&New");
    QCOMPARE(editor5->siLang_F_DetailGrid5->string("IDS_0"), "Do you delete record?");
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(2);
    QCOMPARE(editor5->siLang_F_DetailGrid5->string("IDS_1"), "Desea gravar el registro?");
    QCOMPARE(editor5->Exclui1->caption(), "&Borra");
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(1);
    QCOMPARE(editor5->Exclui1->caption(), "&Exclui");
}

void tst_C_DetailGrid::newRecordUntouchedAsksNothing_data() {
    addGenerations();
}

void tst_C_DetailGrid::newRecordUntouchedAsksNothing() {
    QFETCH(int, generation);
    const Either e = editor(generation);
    // Answers the editor by clicking B_Sair; answered() being 1 shows that no question followed
    // the untouched new entry.
    ModalAnswerer answer("B_Sair");
    e.isNew(list->query);
    QVERIFY(answer.waitDone());
    QCOMPARE(answer.answered(), 1);
    // The appended record is cancelled back to browse: the count stays 3 and nothing is pending or
    // written.
    QCOMPARE(list->query.state(), plat::Query::State::Browse);
    QCOMPARE(list->query.recordCount(), 3);
    QVERIFY(!list->query.updatesPending());
    QCOMPARE(recordRows(*m_lib), "1:ANA:a 2:BRUNO:b 3:CARLA:c");
}

void tst_C_DetailGrid::closeQuestion_data() {
    QTest::addColumn<int>("generation");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("rows");
    // Answering Yes saves DORA with no obs as key 104, shown as "104:DORA:-".
    const QString saved = "1:ANA:a 2:BRUNO:b 3:CARLA:c 104:DORA:-";
    const QString untouched = "1:ANA:a 2:BRUNO:b 3:CARLA:c";
    for (int generation : {2, 5}) {
        const QByteArray g = QByteArray::number(generation);
        QTest::newRow(g + " yes saves") << generation << "Yes" << saved;
        QTest::newRow(g + " no discards") << generation << "No" << untouched;
        QTest::newRow(g + " cancel stays") << generation << "Cancel" << untouched;
    }
}

void tst_C_DetailGrid::closeQuestion() {
    QFETCH(int, generation);
    QFETCH(QString, answer);
    QFETCH(QString, rows);
    const Either e = editor(generation);
    bool stayedOpen = false;
    // The value is still in the edit when the user closes.
    ModalAnswerer answerer([&](QWidget *) {
        type(e.nome(), "DORA");
        clickLater(e.form()->findChild<plat::ToolButton *>("B_Sair"));
    });
    // The answerer's second step answers the save question that closing a changed record raises.
    answerer.then(answer);
    // On Cancel the editor stays up, so a third step records that it is still the modal window and
    // closes it again, and a fourth step answers No.
    if (answer == "Cancel")
        answerer
            .then([&](QWidget *modal) {
                stayedOpen = modal == e.form() && e.form()->isVisible();
                clickLater(e.form()->findChild<plat::ToolButton *>("B_Sair"));
            })
            .then("No");
    e.isNew(list->query);
    QVERIFY(answerer.waitDone());
    // Index 1 is the second modal seen, the question; index 0 is the editor itself.
    QCOMPARE(answerer.text(1), "Dados alterados. Deseja gravar o registro?");
    QCOMPARE(stayedOpen, answer == "Cancel");
    QCOMPARE(recordRows(*m_lib), rows);
    QCOMPARE(list->query.state(), plat::Query::State::Browse);
    QVERIFY(!list->query.updatesPending());
    // Only Yes adds the row, giving 4 records; No and Cancel-then-No leave 3.
    QCOMPARE(list->query.recordCount(), answer == "Yes" ? 4 : 3);
}

void tst_C_DetailGrid::refusedSaveKeepsEditing_data() {
    addGenerations();
}

void tst_C_DetailGrid::refusedSaveKeepsEditing() {
    QFETCH(int, generation);
    const Either e = editor(generation);
    plat::Database *db = plat::Database::find(DATA_BASE);
    // inTransaction starts true, so the check below passes only if the step after the error really
    // ran and found no open transaction.
    bool editingAfterError = false, openAfterError = false, inTransaction = true;
    // The steps are: type the refused name and save; read and close the error window; back in the
    // editor, record its state; close; answer No.
    ModalAnswerer answer([&](QWidget *) {
        type(e.nome(), "RECUSADO");
        clickLater(e.form()->findChild<plat::ToolButton *>("B_Grava"));
    });
    QString error;
    answer.then([&](QWidget *modal) { error = errorText(modal); })
        .then([&](QWidget *) {
            editingAfterError = list->query.state() == plat::Query::State::Insert ||
                                list->query.state() == plat::Query::State::Edit;
            openAfterError = e.form()->isVisible();
            inTransaction = db->inTransaction();
            clickLater(e.form()->findChild<plat::ToolButton *>("B_Sair"));
        })
        .then("No");
    e.isNew(list->query);
    QVERIFY(answer.waitDone());
    // The server's refusal names the CHECK constraint, which the error window passes on.
    QVERIFY2(error.contains("TESTE_REGISTRO_NOME_CHECK"), qPrintable(error));
    QVERIFY(editingAfterError);
    QVERIFY(openAfterError);
    // The failed save leaves no transaction open while the editor is still up.
    QVERIFY(!inTransaction);
    QCOMPARE(recordRows(*m_lib), "1:ANA:a 2:BRUNO:b 3:CARLA:c");
    QCOMPARE(list->query.recordCount(), 3);
}

void tst_C_DetailGrid::onCommitRunsInTheTransaction() {
    int calls = 0;
    // The handler inserts a row that refers to record 1 and then throws; the checks below show
    // that both the edit and this insert are undone, so OnCommit runs inside the save's
    // transaction.
    editor2->OnCommit = [&](bool deleted) {
        ++calls;
        QVERIFY(!deleted);
        newQuery({"INSERT INTO dorva.teste_referencia VALUES (1)"})->execSQL();
        throw plat::Error("falhou depois");
    };
    ModalAnswerer answer([&](QWidget *) {
        type(editor2->E_OBS, "z");
        clickLater(editor2->B_Grava);
    });
    QString error;
    answer.then([&](QWidget *modal) { error = errorText(modal); })
        .then([&](QWidget *) { clickLater(editor2->B_Sair); })
        .then("No");
    // The list query opened on its first row, id 1, so "z" is typed onto obs "a" of ANA.
    editor2->AlteraRegistro(list->query);
    QVERIFY(answer.waitDone());
    QCOMPARE(calls, 1);
    QCOMPARE(error, "falhou depois");
    // Neither the change nor the handler's row stayed.
    QCOMPARE(recordRows(*m_lib), "1:ANA:a 2:BRUNO:b 3:CARLA:c");
    // Only the reset reference to row 3 is left.
    QCOMPARE(testdb::scalar(m_lib->admin(), "SELECT count(*) FROM dorva.teste_referencia"), "1");
}

void tst_C_DetailGrid::deletion_data() {
    QTest::addColumn<int>("generation");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("rows");
    for (int generation : {2, 5}) {
        const QByteArray g = QByteArray::number(generation);
        // Row 1 is ANA; Yes deletes it.
        QTest::newRow(g + " yes") << generation << 1 << "Yes"
                                  << "2:BRUNO:b 3:CARLA:c";
        QTest::newRow(g + " no") << generation << 1 << "No"
                                 << "1:ANA:a 2:BRUNO:b 3:CARLA:c";
        // Row 3 is referenced, so even Yes ends in a refusal from the server and all rows stay.
        QTest::newRow(g + " refused") << generation << 3 << "Yes"
                                      << "1:ANA:a 2:BRUNO:b 3:CARLA:c";
    }
}

void tst_C_DetailGrid::deletion() {
    QFETCH(int, generation);
    QFETCH(int, row);
    QFETCH(QString, answer);
    QFETCH(QString, rows);
    // The record number counts from 1: 1 is ANA, 3 is CARLA.
    list->query.setRecNo(row);
    const bool refused = row == 3;
    ModalAnswerer answerer(answer);
    bool threw = false;
    try {
        // With true the fifth generation asks the question, which the answerer replies to;
        // deletionAnsweredByCaller shows that with false the given result stands for the answer.
        if (generation == 2)
            editor2->ExcluiRegistro(list->query);
        else
            editor5->ExcluiRegistro(list->query, true, plat::mrNo);
    } catch (const plat::Error &) {
        threw = true;
    }
    QVERIFY(answerer.waitDone());
    QCOMPARE(answerer.text(), "Deseja excluir registro?");
    // Only the refused delete throws; No returns quietly.
    QCOMPARE(threw, refused);
    QCOMPARE(recordRows(*m_lib), rows);
    // The count drops to 2 only when the delete was agreed and the server allowed it.
    QCOMPARE(list->query.recordCount(), answer == "Yes" && !refused ? 2 : 3);
    QVERIFY(!list->query.updatesPending());
    // No transaction stays open after any of the three outcomes.
    QVERIFY(!plat::Database::find(DATA_BASE)->inTransaction());
}

void tst_C_DetailGrid::deletionAnsweredByCaller_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("rows");
    QTest::newRow("yes") << int(plat::mrYes) << "2:BRUNO:b 3:CARLA:c";
    QTest::newRow("no") << int(plat::mrNo) << "1:ANA:a 2:BRUNO:b 3:CARLA:c";
}

// No answerer is set up because no question is shown; the given result decides, and OnCommit
// receives true only when the row was deleted.
void tst_C_DetailGrid::deletionAnsweredByCaller() {
    QFETCH(int, result);
    QFETCH(QString, rows);
    bool deleted = false;
    editor5->OnCommit = [&](bool d) { deleted = d; };
    list->query.first();
    editor5->ExcluiRegistro(list->query, false, result);
    QCOMPARE(recordRows(*m_lib), rows);
    QCOMPARE(deleted, result == plat::mrYes);
}

void tst_C_DetailGrid::readOnlyViewAndGivingBack_data() {
    addGenerations();
}

void tst_C_DetailGrid::readOnlyViewAndGivingBack() {
    QFETCH(int, generation);
    const Either e = editor(generation);
    plat::Form *form = e.form();
    auto *grid = form->findChild<plat::DBGrid *>("G_Itens");
    // The own button is switched on and Exclui1 off before the look, so the test can see that the
    // look leaves the first alone and that a later entry gives back Exclui1 as it was, not
    // switched on.
    auto *own = form->findChild<OwnButton *>("B_Proprio");
    const QStringList buttons = {"B_Novo", "B_Grava"};
    const QStringList items = {"Novo1", "Grava1", "Adiciona1", "Modifica1", "Exclui1"};
    own->setEnabled(true);
    form->findChild<plat::MenuItem *>("Exclui1")->setEnabled(false);

    // Without the update right, changing a record opens the editor as a read-only view.
    setRights(*m_lib, false, true, false);
    QStringList offInView;
    bool leaveOn = false, gridReadOnly = false, ownOn = false;
    // Inside the view: the save and new controls and the menu items must be off, exit still on,
    // the grid read-only and the own button untouched; obs is then typed into and the view closed.
    ModalAnswerer answer([&](QWidget *) {
        for (const QString &name : buttons)
            if (!form->findChild<plat::ToolButton *>(name)->isEnabled())
                offInView << name;
        for (const QString &name : items)
            if (!form->findChild<plat::MenuItem *>(name)->isEnabled())
                offInView << name;
        leaveOn = form->findChild<plat::ToolButton *>("B_Sair")->isEnabled() &&
                  form->findChild<plat::MenuItem *>("Sair1")->isEnabled();
        gridReadOnly = grid->isReadOnly();
        ownOn = own->isEnabled();
        type(e.obs(), "mudou");
        clickLater(form->findChild<plat::ToolButton *>("B_Sair"));
    });
    list->query.first();
    e.change(list->query);
    QVERIFY(answer.waitDone());
    // Closing the view after typing raises no save question.
    QCOMPARE(answer.answered(), 1); // no question
    QCOMPARE(offInView, buttons + items);
    QVERIFY(leaveOn);
    QVERIFY(gridReadOnly);
    QVERIFY(ownOn);
    QCOMPARE(list->query.state(), plat::Query::State::Browse);
    // The text typed in the view never reaches the record: obs is still "a".
    QCOMPARE(list->query.fieldByName("obs").asString(), "a");
    QCOMPARE(recordRows(*m_lib), "1:ANA:a 2:BRUNO:b 3:CARLA:c");

    // The next new entry gives every state back, the disabled item too.
    setRights(*m_lib, false, false, false);
    QStringList onAgain;
    bool deleteEnabled = true, gridWritable = false, shown = false;
    // After the view the editor has no OnShow handler; the new entry below has to give it back,
    // which the focus landing on E_NOME shows.
    e.with([&](auto &editor) {
        const auto show = editor.OnShow;
        QVERIFY(!show); // the view took it
    });
    ModalAnswerer again([&](QWidget *) {
        for (const QString &name : buttons)
            if (form->findChild<plat::ToolButton *>(name)->isEnabled())
                onAgain << name;
        deleteEnabled = form->findChild<plat::MenuItem *>("Exclui1")->isEnabled();
        gridWritable = !grid->isReadOnly();
        shown = e.nome()->hasFocus(); // the show handler ran again
        clickLater(form->findChild<plat::ToolButton *>("B_Sair"));
    });
    e.isNew(list->query);
    QVERIFY(again.waitDone());
    // Only the buttons are collected here, so this shows B_Novo and B_Grava are on again.
    QCOMPARE(onAgain, buttons);
    QVERIFY(!deleteEnabled);
    QVERIFY(gridWritable);
    QVERIFY(shown);
}

void tst_C_DetailGrid::exitHandlerRunsOnceAndIsSaved_data() {
    addGenerations();
}

void tst_C_DetailGrid::exitHandlerRunsOnceAndIsSaved() {
    QFETCH(int, generation);
    const Either e = editor(generation);
    int calls = 0;
    QObject *sender = nullptr;
    // The handler copies obs into nome, so the saved row reads "104:EVA:EVA".
    e.obs()->OnExit = [&](QObject *s) {
        ++calls;
        sender = s;
        // The typed text is in the field already.
        list->query.fieldByName("nome").setAsString(list->query.fieldByName("obs").asString());
    };
    ModalAnswerer answer([&](QWidget *) {
        type(e.obs(), "EVA");
        clickLater(e.form()->findChild<plat::ToolButton *>("B_Grava"));
    });
    e.isNew(list->query);
    QVERIFY(answer.waitDone());
    // Leaving obs through the save fires the handler exactly once, with the edit as sender.
    QCOMPARE(calls, 1);
    QCOMPARE(sender, e.obs());
    // The editor puts the handler back after the save.
    QVERIFY(e.obs()->OnExit); // put back
    QCOMPARE(recordRows(*m_lib), "1:ANA:a 2:BRUNO:b 3:CARLA:c 104:EVA:EVA");
}

void tst_C_DetailGrid::consultaRegistro_data() {
    addGenerations();
}

void tst_C_DetailGrid::consultaRegistro() {
    QFETCH(int, generation);
    const Either e = editor(generation);
    plat::Form *form = e.form();
    // B_Novo is switched off beforehand to see what each generation leaves it as.
    auto *isNew = form->findChild<plat::ToolButton *>("B_Novo");
    isNew->setEnabled(false); // the fifth generation gives this back as it was
    bool offWhileShown = false;
    plat::Query::State state{};
    ModalAnswerer answer([&](QWidget *) {
        // While shown, saving and new entry are off, and the query stays in browse.
        offWhileShown = !form->findChild<plat::ToolButton *>("B_Grava")->isEnabled() &&
                        !form->findChild<plat::MenuItem *>("Grava1")->isEnabled() &&
                        !form->findChild<plat::MenuItem *>("Novo1")->isEnabled();
        state = list->query.state();
        clickLater(form->findChild<plat::ToolButton *>("B_Sair"));
    });
    e.with([&](auto &editor) { editor.ConsultaRegistro(list->query); });
    QVERIFY(answer.waitDone());
    QVERIFY(offWhileShown);
    QCOMPARE(state, plat::Query::State::Browse);
    QVERIFY(form->findChild<plat::ToolButton *>("B_Grava")->isEnabled());
    // After closing, B_Grava is on in both generations; B_Novo ends switched on in the second and
    // back off in the fifth.
    QCOMPARE(isNew->isEnabled(), generation == 2);
}

void tst_C_DetailGrid::newButtonSavesAndStartsAnother() {
    ModalAnswerer answer([&](QWidget *) {
        type(editor5->E_NOME, "FABIO");
        // B_Novo saves FABIO as 104 and starts another entry in the same editor; GIL is then saved
        // as 105 with B_Grava.
        clickLater(editor5->B_Novo);
    });
    answer.then([&](QWidget *) {
        type(editor5->E_NOME, "GIL");
        clickLater(editor5->B_Grava);
    });
    editor5->NovoRegistro(list->query);
    QVERIFY(answer.waitDone());
    QCOMPARE(recordRows(*m_lib), "1:ANA:a 2:BRUNO:b 3:CARLA:c 104:FABIO:- 105:GIL:-");
}

void tst_C_DetailGrid::untouchedRecordOfEveryTypeAsksNothing_data() {
    addGenerations();
}

// A record whose date, time stamp, boolean and number fields hold values
// closes without the question when nobody touched it.
void tst_C_DetailGrid::untouchedRecordOfEveryTypeAsksNothing() {
    QFETCH(int, generation);
    // The table with date, time stamp, boolean and number columns is made here, if missing, and
    // refilled on each run; its query has no marker lines and only a modify statement.
    testdb::exec(m_lib->admin(),
                 "CREATE TABLE IF NOT EXISTS dorva.teste_tipos ("
                 " id numeric(6) PRIMARY KEY, nome varchar(30), obs varchar(30),"
                 " dia date, momento timestamp(0), ativo boolean, valor numeric(12,2))");
    testdb::exec(m_lib->admin(), "GRANT ALL ON dorva.teste_tipos TO dorva_user");
    testdb::exec(m_lib->admin(), "DELETE FROM dorva.teste_tipos");
    testdb::exec(m_lib->admin(), "INSERT INTO dorva.teste_tipos VALUES (1, 'ANA', 'a', "
                                 "'2024-01-31', '2024-01-31 10:20:30', true, 12.5)");
    plat::Query query;
    plat::UpdateSQL update;
    plat::DataSource source(&query);
    query.setDatabaseName(DATA_BASE);
    query.setCachedUpdates(true);
    query.setUpdateObject(&update);
    query.sql() = {"SELECT * FROM dorva.teste_tipos"};
    update.modifySQL() = {"UPDATE dorva.teste_tipos SET nome = :nome WHERE id = :OLD_id"};
    query.open();
    auto e2 = plat::makeForm<Editor2>(nullptr, &source);
    auto e5 = plat::makeForm<Editor5>(nullptr, &source);
    // Both generations are built over the local source; only the one for this row is shown.
    const Either e = generation == 2 ? Either{e2.get(), nullptr} : Either{nullptr, e5.get()};

    // A question, were one asked, is answered No; none must come.
    ModalAnswerer answer(
        [&](QWidget *) { clickLater(e.form()->findChild<plat::ToolButton *>("B_Sair")); }, 2000);
    answer.then("No");
    e.change(query);
    QVERIFY(!answer.waitDone());
    QVERIFY(!answer.takeError().isEmpty());
    // The only modal seen is the editor, known by its title.
    QCOMPARE(answer.texts(), QStringList{e.form()->windowTitle()});
    QCOMPARE(query.state(), plat::Query::State::Browse);
}

void tst_C_DetailGrid::gridTitleSorts() {
    // The editor's detail grid spells the fields as the product does; the
    // server's result columns are lower case.
    plat::Query itens;
    itens.setDatabaseName(DATA_BASE);
    itens.setSql("SELECT id, nome FROM dorva.teste_registro -- the items");
    itens.open();
    plat::DBGrid *grid = editor5->G_Itens;
    grid->setDataSet(&itens);
    // The grid columns use upper-case field names while the query's columns are lower case.
    grid->createColumn("G_ItensID", "ID", "Código");
    grid->createColumn("G_ItensNOME", "NOME", "Nome");
    connect(grid, &plat::GridTableView::titleClicked, editor5.get(),
            [&](plat::GridColumn *c) { plat::guarded(grid, [&] { editor5->CliqueTitulo(c); }); });
    QStringList seen;
    ModalAnswerer answer([&](QWidget *) {
        for (const char *field : {"NOME", "ID"}) {
            const QString opened = clickTitle(grid, field);
            // A title click that opened a window adds that window's text and spoils the
            // comparison.
            if (!opened.isEmpty())
                seen << opened;
            QStringList values;
            for (itens.first(); !itens.eof(); itens.next())
                values << itens.fieldByName(field).asString();
            seen << values.join(" ");
        }
        editor5->B_Sair->click();
    });
    // The editor is opened on record 2, BRUNO.
    list->query.setRecNo(2);
    editor5->AlteraRegistro(list->query);
    QVERIFY(answer.waitDone());
    // The grid belongs to the editor, which outlives this function, so it is detached from the
    // local query before that query goes out of scope.
    grid->setDataSet(nullptr);
    QCOMPARE(seen, (QStringList{"ANA BRUNO CARLA", "1 2 3"}));
}

void tst_C_DetailGrid::twoReadOnlyViewsThenNew_data() {
    addGenerations();
}

// Two read-only looks in a row, then a new entry: every button, menu item
// and grid is as it was before the first look.
void tst_C_DetailGrid::twoReadOnlyViewsThenNew() {
    QFETCH(int, generation);
    const Either e = editor(generation);
    plat::Form *form = e.form();
    const QStringList buttons = {"B_Novo", "B_Grava", "B_Sair"};
    const QStringList items = {"Novo1", "Grava1", "Sair1", "Adiciona1", "Modifica1", "Exclui1"};
    auto *grid = form->findChild<plat::DBGrid *>("G_Itens");
    // Lists every control that is on, with "G_Itens" added when the grid is writable.
    auto states = [&] {
        QStringList on;
        for (const QString &name : buttons)
            if (form->findChild<plat::ToolButton *>(name)->isEnabled())
                on << name;
        for (const QString &name : items)
            if (form->findChild<plat::MenuItem *>(name)->isEnabled())
                on << name;
        if (!grid->isReadOnly())
            on << "G_Itens";
        return on;
    };
    const QStringList before = states();
    // Before any look all three buttons, all six items and the grid are on: 10 entries.
    QCOMPARE(before.size(), buttons.size() + items.size() + 1);

    // Without the update right each change is a read-only look; two in a row run before the rights
    // come back.
    setRights(*m_lib, false, true, false);
    for (int look = 1; look <= 2; ++look) {
        ModalAnswerer answer(
            [&](QWidget *) { clickLater(form->findChild<plat::ToolButton *>("B_Sair")); });
        list->query.first();
        e.change(list->query);
        QVERIFY(answer.waitDone());
    }
    setRights(*m_lib, false, false, false);
    QStringList onNew;
    ModalAnswerer again([&](QWidget *) {
        onNew = states();
        clickLater(form->findChild<plat::ToolButton *>("B_Sair"));
    });
    e.isNew(list->query);
    QVERIFY(again.waitDone());
    // The new entry must give back exactly the states seen before the first look.
    QCOMPARE(onNew, before);
}

QTEST_MAIN(tst_C_DetailGrid)
#include "tst_C_DetailGrid.moc"
