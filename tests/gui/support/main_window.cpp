#include "gui/support/main_window.h"

#include <QCoreApplication>

#include "gui/layer/flat/application.h"
#include "gui/layer/input/key_table.h"

namespace dv::test {

void MainWindowTest::build(const DvGuiAppWinParam& record) {
  if (dvGuiKeyMap.empty()) DVQinkeyDefTransl(nullptr);
  dvGuiMainWin = new DvGuiMainWindow(&record);
  dvGuiMainWin->show();
  pump();
}

void MainWindowTest::TearDown() {
  delete dvGuiMainWin.data();
  pump();
}

void MainWindowTest::pump(int milliseconds) { DVGUIapplicProcessEvents(milliseconds); }

}  // namespace dv::test
