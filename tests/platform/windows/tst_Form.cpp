/*
 * Checks plat::Form's life cycle and window behaviour: creation through makeForm and createForm,
 * event order, modal results, close actions, ownership, key preview, opening sizes, and errors
 * thrown while closing. LoggingForm writes each event's name into a list the caller passes in and
 * counts live instances in alive, so tests can check both the order of events and that a form was
 * freed. ModalAnswerer runs its callbacks once a modal window is up, which lets the showModal
 * tests act on the form from inside its loop. The close-failure test installs an exception handler
 * on the Application instance and removes it again with a scope guard.
 */
#include "LostConnectionError.h"
#include "ModalAnswerer.h"
#include "app/Application.h"
#include "app/Error.h"
#include "windows/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

using plat::Form;

namespace {

// A form that writes its events into a log.
class LoggingForm : public Form {
public:
    // The log is optional. With failCreate set, OnCreate logs "create" and then throws a
    // plat::Error.
    explicit LoggingForm(QWidget *parent, QStringList *log = nullptr, bool failCreate = false)
        : Form(parent), m_log(log) {
        ++alive;
        // OnCreate throws only after noting the event, so the failing-create test still finds
        // "create" in the log.
        OnCreate = [this, failCreate](QObject *) {
            note("create");
            if (failCreate)
                throw plat::Error(QStringLiteral("create failed"));
        };
        OnShow = [this](QObject *) { note("show"); };
        OnActivate = [this](QObject *) { note("activate"); };
        // Whether the form may close comes from allowClose at the time of asking, so a test can
        // change its mind while the window is modal.
        OnCloseQuery = [this](QObject *, bool &canClose) {
            note("closequery");
            canClose = allowClose;
        };
        OnClose = [this](QObject *, plat::CloseAction &action) {
            note("close");
            action = closeAction;
        };
        OnDestroy = [this](QObject *) { note("destroy"); };
    }
    ~LoggingForm() override { --alive; }

    // The count goes up in the constructor and down in the destructor. A zero after a failed
    // create proves that the form was deleted.
    static inline int alive = 0;

    bool allowClose = true;
    // Hide is the default, so a closed LoggingForm survives unless a test asks for Free.
    plat::CloseAction closeAction = plat::CloseAction::Hide;

private:
    void note(const char *event) {
        if (m_log)
            *m_log << QString::fromLatin1(event);
    }
    QStringList *m_log;
};

using FormAction = std::function<void(Form *)>;

} // namespace

// These registrations let QFETCH carry lambdas and the Form enums as data columns.
Q_DECLARE_METATYPE(FormAction)
Q_DECLARE_METATYPE(plat::BorderStyle)
Q_DECLARE_METATYPE(plat::OpeningSize)

class tst_Form : public QObject {
    Q_OBJECT
private slots:
    void createRunsOnCreateOnce();
    void failingCreateReachesCallerAndFreesForm();
    void showModalReturnsHowItClosed_data();
    void showModalReturnsHowItClosed();
    void refusedCloseKeepsModalWindowOpen();
    void eventsRunInLifeOrder();
    void closeActionFreeDestroysForm();
    void ownerFreesItsForms();
    void keyPreviewSeesKeysFirst_data();
    void keyPreviewSeesKeysFirst();
    void fixedBorderCentredOnScreen();
    void openingSize_data();
    void openingSize();
    void showModalOfVisibleWindowFails();
    void failingCloseHoldsWindow_data();
    void failingCloseHoldsWindow();
};

void tst_Form::createRunsOnCreateOnce() {
    QStringList log;
    auto form = plat::makeForm<LoggingForm>(nullptr, &log);
    // Calling create explicitly and then show must still run OnCreate only once.
    form->create();
    form->show();
    QCOMPARE(log.count("create"), 1);
    form->hide();
}

void tst_Form::failingCreateReachesCallerAndFreesForm() {
    QStringList log;
    QObject owner;
    bool thrown = false;
    try {
        // The owner is still alive when the exception arrives, so the form must be freed by
        // createForm itself and not by its owner.
        plat::createForm<LoggingForm>(&owner, &log, true);
    } catch (const plat::Error &e) {
        thrown = e.message() == "create failed";
    }
    QVERIFY(thrown);
    QCOMPARE(LoggingForm::alive, 0);
    QCOMPARE(log, QStringList{"create"});
}

void tst_Form::showModalReturnsHowItClosed_data() {
    QTest::addColumn<FormAction>("action");
    QTest::addColumn<int>("expected");
    QTest::newRow("modal result ok")
        << FormAction([](Form *f) { f->setModalResult(plat::mrOk); }) << int(plat::mrOk);
    QTest::newRow("modal result yes")
        << FormAction([](Form *f) { f->setModalResult(plat::mrYes); }) << int(plat::mrYes);
    // Closing, rejecting and hiding all end the loop with mrCancel; accept gives mrOk.
    QTest::newRow("close") << FormAction([](Form *f) { f->close(); }) << int(plat::mrCancel);
    QTest::newRow("accept") << FormAction([](Form *f) { f->accept(); }) << int(plat::mrOk);
    QTest::newRow("reject") << FormAction([](Form *f) { f->reject(); }) << int(plat::mrCancel);
    QTest::newRow("hide") << FormAction([](Form *f) { f->hide(); }) << int(plat::mrCancel);
}

void tst_Form::showModalReturnsHowItClosed() {
    QFETCH(FormAction, action);
    QFETCH(int, expected);
    auto form = plat::makeForm<LoggingForm>(nullptr);
    // The action runs on the form while it is modal, and its result must be what showModal
    // returns.
    ModalAnswerer answer([&](QWidget *) { action(form.get()); });
    QCOMPARE(int(form->showModal()), expected);
    QVERIFY(!form->isVisible());
}

void tst_Form::refusedCloseKeepsModalWindowOpen() {
    auto form = plat::makeForm<LoggingForm>(nullptr);
    form->allowClose = false;
    bool stayedOpen = false;
    // The first answer sets mrOk, but the refused close-query keeps the window open.
    ModalAnswerer answer([&](QWidget *) { form->setModalResult(plat::mrOk); });
    answer.then([&](QWidget *modal) {
        // After the refusal, the window is still the modal one and its result is back to mrNone.
        // Allowing the close and then setting mrNo ends the loop.
        stayedOpen = modal == form.get() && form->modalResult() == plat::mrNone;
        form->allowClose = true;
        form->setModalResult(plat::mrNo);
    });
    QCOMPARE(form->showModal(), plat::mrNo);
    QVERIFY(stayedOpen);
}

void tst_Form::eventsRunInLifeOrder() {
    QStringList log;
    auto *form = plat::createForm<LoggingForm>(nullptr, &log);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->close();
    // Freeing after the close runs OnDestroy last, completing the six events in order.
    form->free();
    QCOMPARE(log, (QStringList{"create", "show", "activate", "closequery", "close", "destroy"}));
}

void tst_Form::closeActionFreeDestroysForm() {
    QStringList log;
    QPointer<LoggingForm> form = plat::createForm<LoggingForm>(nullptr, &log);
    form->closeAction = plat::CloseAction::Free;
    form->show();
    form->close();
    // Free deletes the form later rather than inside close, so the test waits until the QPointer
    // goes null.
    QTRY_VERIFY(form.isNull());
    QCOMPARE(log.last(), "destroy");
}

void tst_Form::ownerFreesItsForms() {
    QStringList log;
    auto *owner = new QObject;
    QPointer<LoggingForm> ofObject = plat::createForm<LoggingForm>(owner, &log);
    auto *parentForm = plat::createForm<LoggingForm>(nullptr);
    QPointer<LoggingForm> ofForm = plat::createForm<LoggingForm>(parentForm, &log);
    // Deleting a plain QObject owner frees the form it owns; freeing a parent form frees its child
    // form.
    delete owner;
    parentForm->free();
    QVERIFY(ofObject.isNull());
    QVERIFY(ofForm.isNull());
    // The parent form has no log, so only the two owned forms log "destroy".
    QCOMPARE(log.count("destroy"), 2);
}

void tst_Form::keyPreviewSeesKeysFirst_data() {
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("consume");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("expectedSeen");
    // When the window consumes the key in preview, the edit stays empty; when it passes the key
    // on, the edit gets the "x".
    QTest::newRow("consumed by the window") << true << true << "" << 1;
    QTest::newRow("passed on to the control") << true << false << "x" << 1;
    // Without preview, OnKeyPress never sees the key, even though it would consume it.
    QTest::newRow("without preview") << false << true << "x" << 0;
}

void tst_Form::keyPreviewSeesKeysFirst() {
    QFETCH(bool, preview);
    QFETCH(bool, consume);
    QFETCH(QString, expectedText);
    QFETCH(int, expectedSeen);
    auto form = plat::makeForm<Form>(nullptr);
    auto *edit = new QLineEdit(form.get());
    new QVBoxLayout(form.get());
    form->layout()->addWidget(edit);
    int seen = 0;
    form->setKeyPreview(preview);
    form->OnKeyPress = [&](QObject *, QKeyEvent *key) {
        seen += key->key() == Qt::Key_X;
        // This return value tells Form whether the key was taken, deciding whether the edit gets
        // it.
        return consume;
    };
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_X);
    QCOMPARE(edit->text(), expectedText);
    QCOMPARE(seen, expectedSeen);
}

void tst_Form::fixedBorderCentredOnScreen() {
    auto form = plat::makeForm<Form>(nullptr);
    form->setBorderStyle(plat::BorderStyle::Single);
    form->setClientSize(400, 212);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->size(), QSize(400, 212));
    // A Single border fixes the size, so the minimum and maximum sizes are equal.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    const QPoint screenCentre = form->screen()->availableGeometry().center();
    // Integer rounding of the centre may differ by a pixel or two.
    QVERIFY((form->geometry().center() - screenCentre).manhattanLength() <= 2);
}

void tst_Form::openingSize_data() {
    QTest::addColumn<plat::BorderStyle>("border");
    QTest::addColumn<plat::OpeningSize>("rule");
    QTest::addColumn<int>("captionChars");
    QTest::addColumn<int>("listRows");
    QTest::addColumn<QString>("expected");
    // expected: "given" the client size, "content" what the layout asks
    // for, "needed" what it needs at least, "desktop" the desktop's size.
    using B = plat::BorderStyle;
    using R = plat::OpeningSize;
    QTest::newRow("fixed, content fits") << B::Single << R::Given << 10 << 0 << "given";
    QTest::newRow("fixed, grows to a long caption")
        << B::Single << R::Given << 120 << 0 << "needed";
    QTest::newRow("sizeable, grows to a long caption")
        << B::Sizeable << R::Given << 120 << 0 << "needed";
    QTest::newRow("content, small") << B::Sizeable << R::Content << 10 << 0 << "given";
    QTest::newRow("content, a long list") << B::Sizeable << R::Content << 10 << 20 << "content";
    QTest::newRow("content, beyond the desktop")
        << B::Sizeable << R::Content << 10 << 400 << "desktop";
    QTest::newRow("placed") << B::None << R::Placed << 10 << 0 << "given";
}

void tst_Form::openingSize() {
    QFETCH(plat::BorderStyle, border);
    QFETCH(plat::OpeningSize, rule);
    QFETCH(int, captionChars);
    QFETCH(int, listRows);
    QFETCH(QString, expected);
    auto form = plat::makeForm<Form>(nullptr);
    auto *layout = new QVBoxLayout(form.get());
    // 120 characters make the label wider than the 400 given, so the form grows to its minimum
    // size; 10 characters fit.
    layout->addWidget(new QLabel(QString(captionChars, u'x'), form.get()));
    // A list as long as its rows (a grid asks for as much).
    struct List : QWidget {
        int rows = 0;
        // At 20 px per row, 20 rows ask for 400 px, more than the 212 given; 400 rows ask for 8
        // 000 px.
        QSize sizeHint() const override { return {300, 20 * rows}; }
    };
    auto *list = new List;
    list->rows = listRows;
    layout->addWidget(list);
    form->setBorderStyle(border);
    form->setOpeningSize(rule);
    form->setClientSize(400, 212);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QSize desktop =
        form->screen()->availableGeometry().size() - (form->frameGeometry().size() - form->size());
    QSize size;
    if (expected == "given")
        size = QSize(400, 212);
    else if (expected == "needed")
        size = form->minimumSizeHint().expandedTo(QSize(400, 212));
    else if (expected == "content")
        size = form->sizeHint().expandedTo(QSize(400, 212));
    else
        size = QSize(400, desktop.height());
    QCOMPARE(form->size(), size);
    // Only a Single border fixes the size; every other style leaves the window resizable.
    QCOMPARE(form->minimumSize() == form->maximumSize(), border == plat::BorderStyle::Single);
    QVERIFY(form->size().width() <= desktop.width() && form->size().height() <= desktop.height());
}

void tst_Form::showModalOfVisibleWindowFails() {
    auto form = plat::makeForm<Form>(nullptr);
    form->show();
    // Calling showModal on a form already visible must throw plat::Error instead of entering a
    // loop.
    QVERIFY_THROWS_EXCEPTION(plat::Error, form->showModal());
}

void tst_Form::failingCloseHoldsWindow_data() {
    QTest::addColumn<bool>("lost");
    QTest::addColumn<QList<bool>>("openAfter");
    // An ordinary failure holds it each time; a lost connection never, since
    // without it the closing can never succeed.
    QTest::newRow("failure") << false << QList<bool>{true, true, true};
    QTest::newRow("lost connection") << true << QList<bool>{false};
}

void tst_Form::failingCloseHoldsWindow() {
    QFETCH(bool, lost);
    QFETCH(QList<bool>, openAfter);
    QStringList reported;
    // The handler collects each reported error's message so the count of reports can be checked.
    plat::Application::instance().setExceptionHandler(
        [&](QObject *, const std::exception &e) { reported << plat::messageOf(e); });
    // The guard removes the handler even if a check below returns early.
    const auto restore = qScopeGuard([] { plat::Application::instance().setExceptionHandler({}); });
    auto form = plat::makeForm<LoggingForm>(nullptr);
    // Every close throws from OnClose; the data row decides whether it throws a lost connection or
    // an ordinary error.
    form->OnClose = [lost](QObject *, plat::CloseAction &) {
        if (lost)
            throw LostConnectionError();
        throw plat::Error(QStringLiteral("could not save"));
    };
    form->show();
    for (const bool open : openAfter) {
        // Each close an action of its own: the event loop runs between them,
        // as between the user's clicks (a lost connection is told once per
        // action).
        QCoreApplication::processEvents();
        form->close();
        QCOMPARE(form->isVisible(), open);
    }
    // Each close attempt is reported exactly once.
    QCOMPARE(reported.size(), openAfter.size());

    // Shown again, it closes at once again.
    if (lost) {
        // After a lost connection, the form must not stay stuck: shown again, it closes at the
        // first try.
        form->show();
        form->close();
        QVERIFY(!form->isVisible());
    }
}

QTEST_MAIN(tst_Form)
#include "tst_Form.moc"
