/*
 * Checks that the loading overlay, opened over a window, takes that window's whole outer rectangle
 * and shows its animation band, message, colour and transparency as asked. The owner is first
 * fixed at (100, 50), 800 x 600, frame included, so every expected rectangle below is a known
 * number.
 */
#include "U_Loading.h"
#include "windows/BusyIndicator.h"
#include "windows/Panel.h"

#include <QTest>

class tst_U_Loading : public QObject {
    Q_OBJECT
private slots:
    void coversItsOwner();
};

void tst_U_Loading::coversItsOwner() {
    auto owner = plat::makeForm<plat::Form>(nullptr);
    owner->setPosition(plat::FormPosition::Designed);
    owner->show();
    QVERIFY(QTest::qWaitForWindowActive(owner.get()));
    // The window's outer rectangle, frame included, at (100, 50) 800 x 600.
    const QSize frame = owner->frameGeometry().size() - owner->size();
    owner->resize(QSize(800, 600) - frame);
    owner->move(100, 50);
    QTRY_COMPARE(owner->frameGeometry(), QRect(100, 50, 800, 600));

    plat::FormPtr<TF_Loading> loading(new TF_Loading(nullptr));
    loading->ExecutaLoading(owner.get(), "Carregando dados. Por favor aguarde...", Qt::black, 170);

    QVERIFY(loading->isVisible());
    QCOMPARE(loading->frameGeometry(), QRect(100, 50, 800, 600));
    // The band starts at half the 600-pixel height (300), moved down by the message font's point
    // size. It spans the full 800 width and is 65 pixels high.
    QCOMPARE(loading->imgLoading->geometry(),
             QRect(0, 300 + loading->pnlMsg->font().pointSize(), 800, 65));
    QCOMPARE(loading->pnlMsg->caption(), "Carregando dados. Por favor aguarde...");
    QCOMPARE(loading->pnlMsg->color(), QColor(Qt::black));
    QCOMPARE(loading->alphaBlendValue(), 170);
    // An alpha of 170 out of 255 is an opacity of about 0.667. The 0.01 tolerance allows for
    // rounding.
    QVERIFY(qAbs(loading->windowOpacity() - 170 / 255.0) < 0.01);
    QVERIFY(loading->imgLoading->isAnimating());
    // The busy window keeps the keyboard.
    QVERIFY(owner->isActiveWindow());
    loading->hide();
}

QTEST_MAIN(tst_U_Loading)
#include "tst_U_Loading.moc"
