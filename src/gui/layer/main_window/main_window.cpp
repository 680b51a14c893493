// Building the main window, and its screens by window id.
#include "gui/layer/main_window/main_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/runtime.h"
#include "gui/layer/flat/fonts.h"
#include "gui/layer/main_window/captions.h"
#include "gui/layer/main_window/status_bar.h"
#include "gui/layer/main_window/user_window.h"
#include "gui/layer/screen/screen.h"

namespace dv {
namespace {

constexpr TraceBits kTraceWindow = mask1(0x800);
constexpr TraceBits kTraceMode = mask1(0x801);
constexpr TraceBits kTraceScreens = mask1(0x800) | mask2(0x200);
constexpr TraceBits kTraceDeleting = mask3(0x1) | mask2(0x200);
constexpr TraceBits kTraceDeleted = mask1(0x800) | mask3(0x1) | mask2(0x200);
constexpr int kClockSeconds = 3;
constexpr int kFirstScreenSize = 100;

bool flag_set(unsigned char flag) { return flag == 1; }

QString local_text(const char* caption) { return caption ? QString::fromLocal8Bit(caption) : QString(); }

// The entry after `id` in ascending order, wrapping round; end() when `id` is not there.
template <class Map>
typename Map::const_iterator next_after(const Map& map, int id) {
  auto found = map.find(id);
  if (found == map.end()) return found;
  return ++found == map.end() ? map.begin() : found;
}

bool remove_mark(QWidget* holder) {
  QString caption = caption_of(holder);
  const qsizetype at = caption.indexOf(kSelectionMark);
  if (at < 0) return false;
  set_caption(holder, caption.remove(at, kSelectionMark.size()));
  return true;
}

}  // namespace

DvGuiMainWindow::DvGuiMainWindow(const DvGuiAppWinParam* record) : QMainWindow(nullptr) {
  setObjectName("main window");
  set_caption(this, local_text(record->caption));
  if (record->appFont && record->appFont->size != 0) setFont(DVGUIfontStruToQFont(record->appFont));
  if (record->screenFont) screenFont_ = DVGUIfontStruToQFont(record->screenFont);
  menuCallBackFn_ = record->menuCallBack;
  toolCallBackFn_ = record->toolCallBack;
  hasStatusBar_ = flag_set(record->statusBar);
  hasMenuBar_ = flag_set(record->menuBar);
  hasToolBar_ = flag_set(record->toolBar);
  mdiMode_ = flag_set(record->mdi);
  if (kTraceMode.on()) qDebug("mdiMode_ = %d", mdiMode_);
  if (record->minWidth != 0) setMinimumSize(minSize_ = QSize(record->minWidth, record->minHeight));
  if (record->maxWidth != 0) setMaximumSize(maxSize_ = QSize(record->maxWidth, record->maxHeight));
  setFocusPolicy(Qt::ClickFocus);
  if (hasStatusBar_) buildStatusBar();
  if (hasToolBar_) buildToolBar();
  menuBar()->installEventFilter(this);
  if (hasMenuBar_) keepMenuBarHeight();
  if (hasMenuBar_ && mdiMode_) addScreenMenu();
  mdiMode_ ? buildMdiArea() : buildCentralScreen();
  centralWidget()->installEventFilter(this);  // the old toolkit's main window watched its central widget itself
  processTimer_ = new QTimer(this);
  connect(processTimer_, &QTimer::timeout, this, &DvGuiMainWindow::processTimerSlot);
  DV_TRACE(kTraceWindow, "%s DvGuiMainWindow::DvGuiMainWindow() this=%p\n", vgs_timestr(), static_cast<void*>(this));
}

DvGuiMainWindow::~DvGuiMainWindow() {
  DV_TRACE(kTraceWindow, "%s DvGuiMainWindow::~DvGuiMainWindow() this=%p\n", vgs_timestr(), static_cast<void*>(this));
  // The screens go after this part of the window, and their last events must not find it.
  if (dvGuiMainWin == this) dvGuiMainWin = nullptr;
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
  delScreenMenu();
  for (const QPointer<DvGuiPopupMenu>& menu : popupMenus_) delete menu.data();
}

void DvGuiMainWindow::buildStatusBar() {
  statusBar_ = new DvGuiStatusBar(statusBar());
  statusBar()->addPermanentWidget(statusBar_, width());
  statusClock_ = new DvGuiStatusClock(statusBar_, "status bar clock", kClockSeconds);
}

// An empty menu bar takes no room, so the screen would shrink when the program adds its first menu.
void DvGuiMainWindow::keepMenuBarHeight() {
  QAction* sample = menuBar()->addAction("M");
  menuBar()->setMinimumHeight(menuBar()->sizeHint().height());
  menuBar()->removeAction(sample);
  delete sample;
}

void DvGuiMainWindow::buildToolBar() {
  toolBar_ = new QToolBar(tr("Main Toolbar"), this);
  addToolBar(Qt::TopToolBarArea, toolBar_);
  toolButtons_ = new QButtonGroup(this);
  connect(toolButtons_, &QButtonGroup::idClicked, this, &DvGuiMainWindow::toolButtonClicked);
}

void DvGuiMainWindow::buildMdiArea() {
  auto* box = new QWidget(this);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  userWindow_ = new DvGuiUserWindow(box);
  layout->addWidget(userWindow_);
  setCentralWidget(box);
  DvGuiScreen* first = createScreen(nullptr, true, false);
  showScreen(first);
  selectScreen(first->winID());
}

void DvGuiMainWindow::buildCentralScreen() {
  centralScreen_ = new DvGuiScreen(this, nextScreenId());
  setCentralWidget(centralScreen_);
  centralScreen_->setFont(screenFont_);
  centralScreen_->setFocus();
  connect(centralScreen_, &DvGuiScreen::maxSizeHint, this, &DvGuiMainWindow::adjustMaxSizeToCentralWidget);
  screens_[centralScreen_->winID()] = centralScreen_;
  selectScreen(centralScreen_->winID());
}

int DvGuiMainWindow::nextScreenId() const {
  int id = 1;
  while (screens_.contains(id)) ++id;
  return id;
}

int DvGuiMainWindow::maxScreenId() const { return screens_.isEmpty() ? -1 : screens_.lastKey(); }

DvGuiScreen* DvGuiMainWindow::screen(int id) const { return screens_.value(id).data(); }

std::vector<DvGuiScreen*> DvGuiMainWindow::liveScreens() const {
  std::vector<DvGuiScreen*> live;
  for (const QPointer<DvGuiScreen>& screen : screens_) {
    if (screen) live.push_back(screen.data());
  }
  return live;
}

DvGuiScreen* DvGuiMainWindow::createScreen(const char* caption, bool mdi, bool modal) {
  if (mdi && !mdiMode_) {
    if (kTraceScreens.on()) qDebug("DvGuiMainWindow::createScreen(): !mdiMode");
    return nullptr;
  }
  const int id = nextScreenId();
  const QString text = caption && *caption ? local_text(caption) : tr("Window #%1").arg(id);
  DvGuiScreen* made = nullptr;
  if (mdiMode_ && mdi) {
    made = userWindow_->newScreen(text.toLatin1().constData(), id);
  } else {
    const Qt::WindowFlags window_flags = modal ? Qt::Window : Qt::Tool;
    made = new DvGuiScreen(dvGuiMainWin ? dvGuiMainWin.data() : this, id, window_flags);
    if (modal) made->setWindowModality(Qt::ApplicationModal);
    set_caption(made, text);
  }
  made->setFont(screenFont_);
  made->QWidget::resize(kFirstScreenSize, kFirstScreenSize);
  screens_[id] = made;
  DV_TRACE(kTraceScreens, "DvGuiMainWindow::createScreen() window=%p winID=%d\n", static_cast<void*>(made), id);
  return made;
}

QWidget* DvGuiMainWindow::captionHolder(int id) const {
  return id == 1 ? const_cast<DvGuiMainWindow*>(this) : static_cast<QWidget*>(screen(id));
}

bool DvGuiMainWindow::selectScreen(int id) {
  if (id >= 1 && id == curScreenId_) return true;
  DV_TRACE(kTraceWindow, "DvGuiMainWindow::selectScreen(%d)\n", id);
  DvGuiScreen* chosen = id == -1 ? nullptr : screen(id);
  if (id != -1 && !chosen) {
    if (kTraceWindow.on()) qDebug("DvGuiMainWindow::selectScreen(nID=%d) : wrong screen ID!!!", id);
    return false;
  }
  if (curScreen_) {
    QWidget* holder = captionHolder(curScreenId_);
    if (holder && remove_mark(holder) && kTraceWindow.on()) {
      qDebug("DvGuiMainWindow::selectScreen() : removed sel.mark from caption '%s' of screen#%d",
             caption_of(holder).toLocal8Bit().constData(), curScreenId_);
    }
  }
  curScreen_ = chosen;
  curScreenId_ = chosen ? id : -1;
  if (!chosen) return true;
  if (screens_.size() > 1) {
    QWidget* holder = captionHolder(id);
    set_caption(holder, kSelectionMark + caption_of(holder));
    if (kTraceWindow.on()) {
      qDebug("DvGuiMainWindow::selectScreen() : inserted sel.mark into caption '%s' of screen#%d",
             caption_of(holder).toLocal8Bit().constData(), id);
    }
  }
  if (kTraceWindow.on()) qDebug("DvGuiMainWindow::selectScreen(nID=%d)", id);
  return true;
}

int DvGuiMainWindow::selectNextScreen() {
  const auto next = next_after(screens_, curScreenId_);
  if (next == screens_.end()) return -1;
  selectScreen(next.key() == curScreenId_ ? -1 : next.key());
  return curScreenId_;
}

void DvGuiMainWindow::releaseScreen(QWidget* widget) {
  auto* released = qobject_cast<DvGuiScreen*>(widget);
  if (!released) return;
  const int id = released->winID();
  if (id == curScreenId_) selectNextScreen();
  if (released == focusScreen()) focusNextScreen(id);
  DV_TRACE(kTraceScreens, "DvGuiMainWindow::releaseScreen(%p)/%d id=%d screen=%p\n", static_cast<void*>(released),
           __LINE__, id, static_cast<void*>(released));
  if (screens_.value(id) == released) screens_.remove(id);
  if (!closedScreens_.contains(released)) closedScreens_.append(released);
}

int DvGuiMainWindow::tryDeleteClossedScreens() {
  closedScreens_.removeAll(nullptr);
  std::vector<DvGuiScreen*> empty;
  for (const QPointer<DvGuiScreen>& closed : std::as_const(closedScreens_)) {
    if (closed->holdsWidgets()) continue;
    empty.push_back(closed.data());
    DV_TRACE(kTraceDeleting, "DvGuiMainWindow::tryDeleteClossedScreens()/%d delete#%zu ptr=%p\n", __LINE__,
             empty.size(), static_cast<void*>(closed.data()));
  }
  for (DvGuiScreen* closed : empty) {
    DV_TRACE(kTraceDeleted, "DvGuiMainWindow::tryDeleteClossedScreens()/%d ptr=%p\n", __LINE__,
             static_cast<void*>(closed));
    closedScreens_.removeAll(closed);
    // An MDI child goes with the frame round it, which would stay behind empty.
    QWidget* frame = mdi_frame(closed);
    delete (frame ? frame : static_cast<QWidget*>(closed));
  }
  return static_cast<int>(empty.size());
}

DvGuiScreen* DvGuiMainWindow::focusScreen() const {
  for (QObject* object = QApplication::focusWidget(); object; object = object->parent()) {
    if (auto* found = qobject_cast<DvGuiScreen*>(object)) return found;
  }
  DV_TRACE(kTraceWindow, "DvGuiMainWindow::focusScreen() pWid=%p\n", nullptr);
  return nullptr;
}

bool DvGuiMainWindow::setFocusScreen(int id) {
  DvGuiScreen* target = screen(id);
  if (!target) return false;
  if (target->isModal() && !target->isActiveWindow()) target->hide();
  target->show();
  target->window()->activateWindow();
  target->window()->raise();
  target->setFocus();
  return true;
}

bool DvGuiMainWindow::raiseScreen(int id) {
  DvGuiScreen* target = screen(id);
  DV_TRACE(kTraceWindow, "DvGuiMainWindow::raiseScreen(%d) pScreen=%p\n", id, static_cast<void*>(target));
  if (!target) return false;
  if (target->isModal() && !target->isActiveWindow()) target->hide();
  target->show();
  target->window()->raise();
  return true;
}

bool DvGuiMainWindow::focusNextScreen(int id) {
  const auto next = next_after(screens_, id);
  return next != screens_.end() && setFocusScreen(next.key());
}

void DvGuiMainWindow::setScreenCaption(int id, const QString& caption) {
  DvGuiScreen* target = screen(id);
  if (!target) return;
  set_caption(target, id == curScreenId_ ? kSelectionMark + caption : caption);
}

QString DvGuiMainWindow::screenCaption(int id) const {
  const DvGuiScreen* target = screen(id);
  if (!target) return {};
  QString caption = caption_of(target);
  if (id != curScreenId_) return caption;
  const qsizetype at = caption.indexOf(kSelectionMark);
  return at < 0 ? caption : caption.remove(at, kSelectionMark.size());
}

void DvGuiMainWindow::setupScreenMenu() {
  if (!screenMenu_) return;
  screenMenu_->clear();
  DV_TRACE(kTraceWindow, "%s DvGuiMainWindow::setupScreenMenu() this=%p menu=%p\n", vgs_timestr(),
           static_cast<void*>(this), static_cast<void*>(menuBar()));
  const bool toolShown = toolBar_ && toolBar_->isVisible();
  screenMenu_->addAction(menuBar()->isVisible() ? tr("Hide &menubar") : tr("Show &menubar"), this,
                         &DvGuiMainWindow::showMenu);
  screenMenu_->addAction(toolShown ? tr("Hide &toolbar") : tr("Show &toolbar"), this, &DvGuiMainWindow::showTool);
  screenMenu_->addAction(statusBar()->isVisible() ? tr("Hide &statusbar") : tr("Show &statusbar"), this,
                         &DvGuiMainWindow::showStatus);
  screenMenu_->addSeparator();
  for (auto it = screens_.cbegin(); it != screens_.cend(); ++it) {
    if (!it.value()) continue;
    const int id = it.key();
    QAction* entry = screenMenu_->addAction(caption_of(it.value()), this, [this, id] { screenMenuItemSelected(id); });
    entry->setCheckable(true);
    entry->setChecked(id == curScreenId_);
  }
}

void DvGuiMainWindow::screenMenuItemSelected(int id) {
  DvGuiScreen* chosen = screen(id);
  if (!chosen) {
    if (kTraceWindow.on()) qDebug("DvGuiMainWindow::screenMenuItemSelected(): Unable to find screen #%d", id);
    return;
  }
  DV_TRACE(kTraceWindow, "%s DvGuiMainWindow::screenMenuItemSelected() scrID=%d this=%p\n", vgs_timestr(), id,
           static_cast<void*>(this));
  chosen->window()->activateWindow();
  chosen->window()->raise();
  chosen->setFocus();
}

}  // namespace dv
