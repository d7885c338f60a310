# Precompiled headers of the Qt and standard headers most units use. Targets
# reuse one of two (libraries, tests: Qt Test adds definitions of its own)
# instead of compiling their own, which keeps CI short. Named headers
# rather than whole modules: every unit loads the header, and a header of
# all of Qt Core, Gui and Widgets (370 MB) costs each unit a second more
# than it saves.
set(SUPRIMENTOS_PCH_HEADERS
  <QAbstractItemView> <QApplication> <QByteArray> <QCheckBox> <QColor> <QComboBox>
  <QCoreApplication> <QDate> <QDateTime> <QFile> <QFileInfo> <QFocusEvent> <QFont>
  <QGridLayout> <QGroupBox> <QHBoxLayout> <QHash> <QHeaderView> <QImage> <QKeyEvent>
  <QKeySequence> <QLabel> <QLineEdit> <QList> <QMessageBox> <QObject> <QPainter>
  <QPlainTextEdit> <QPointer> <QPrinter> <QPushButton> <QRadioButton> <QRectF>
  <QRegularExpression> <QScrollBar> <QString> <QStringList> <QTableView> <QTextEdit>
  <QTimer> <QVBoxLayout> <QVariant> <QWidget>
  <functional> <memory> <stdexcept> <string> <vector>)
# The Qt modules of the header: every target that reuses it links them, so
# that its compile flags match the header's.
set(SUPRIMENTOS_PCH_QT Qt6::Widgets Qt6::PrintSupport Qt6::Network)

# Qt Test defines each test's source and build folders for QFINDTESTDATA,
# which no test uses: absolute paths that would make every test's compile
# differ per checkout and miss the compiler cache.
get_target_property(qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${qt_test_definitions}")

add_library(qt_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_anchor.cpp)
target_link_libraries(qt_pch PUBLIC ${SUPRIMENTOS_PCH_QT})
target_precompile_headers(qt_pch PUBLIC ${SUPRIMENTOS_PCH_HEADERS})

function(use_qt_pch target)
  target_link_libraries(${target} PRIVATE ${SUPRIMENTOS_PCH_QT})
  target_precompile_headers(${target} REUSE_FROM qt_pch)
endfunction()

add_library(qt_test_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_anchor.cpp)
target_link_libraries(qt_test_pch PUBLIC ${SUPRIMENTOS_PCH_QT} Qt6::Test)
target_precompile_headers(qt_test_pch PUBLIC ${SUPRIMENTOS_PCH_HEADERS} <QtTest>)

function(use_qt_test_pch target)
  target_link_libraries(${target} PRIVATE ${SUPRIMENTOS_PCH_QT} Qt6::Test)
  target_precompile_headers(${target} REUSE_FROM qt_test_pch)
endfunction()
