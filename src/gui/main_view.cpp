#include "gui/main_view.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "forms/main_win_design.h"
#include "forms/main_win_paint.h"
#include "gui/ansi_text.h"
#include "gui/event_boundary.h"
#include "gui/form_font.h"
#include "gui/window_frame.h"
#include "shell/messages.h"
#include "win/stores/help.h"

namespace gui {

namespace {

constexpr const char* kHelpContextProperty = "helpContext";

}  // namespace

QPixmap ProductPicture(qreal ratio) {
  if (ratio <= 1.0) return QPixmap(QStringLiteral(":/surfkeep/product.png"));
  QPixmap sharp(QStringLiteral(":/surfkeep/product@2x.png"));
  sharp.setDevicePixelRatio(2.0);
  return sharp;
}

MainClient::MainClient(QWidget* parent) : QWidget(parent) {
  setFixedSize(forms::TMainWin::kClientWidth, forms::TMainWin::kClientHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void MainClient::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (const forms::Band& band : forms::GradientBands(width(), height())) {
    painter.fillRect(QRect(QPoint(band.Left, band.Top), QPoint(band.Right - 1, band.Bottom - 1)),
                     QColor(band.Red, band.Green, band.Blue));
  }
}

MainView::MainView(shell::App& app, forms::TMainWin& form, QWidget* parent)
    : QMainWindow(parent), app_(app), form_(form) {
  setWindowTitle(FromAnsi(forms::TMainWin::kCaption));
  SetFixedSingleBorder(this, BorderButtons::SystemMenuAndMinimise);

  client_ = new MainClient(this);
  client_->setFont(FormFont(forms::kMainWinFontPixels));
  setCentralWidget(client_);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  picture_ = new QLabel(client_);
  picture_->setObjectName(QStringLiteral("SurfkeepImage1"));
  const forms::PictureDesign& place = forms::kSurfkeepImage1;
  picture_->setGeometry(place.Left, place.Top, place.Width, place.Height);
  picture_->setScaledContents(true);
  picture_->setPixmap(ProductPicture(devicePixelRatioF()));

  for (const forms::ButtonDesign& design : forms::MainWinButtons()) {
    auto* button = new QPushButton(QString::fromLatin1(design.Caption), client_);
    button->setObjectName(QString::fromLatin1(design.Name));
    button->setGeometry(design.Left, design.Top, design.Width, design.Height);
    button->setFont(FormFont(design.FontPixels));
    QPalette black = button->palette();
    black.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(black);
    button->setVisible(design.Visible);
    // Enter presses the focused button, as Space does.
    button->setAutoDefault(true);
    auto handler = design.Handler;
    connect(button, &QPushButton::clicked, this, [this, handler] { Run(handler); });
    buttons_[design.Name] = button;
  }

  std::map<std::string, QMenu*> menus;
  for (const forms::MenuEntry& entry : forms::MainMenuEntries()) {
    QMenu*& menu = menus[entry.Menu];
    if (menu == nullptr) {
      menu = menuBar()->addMenu(QString::fromLatin1(entry.Menu));
      menu->installEventFilter(this);
    }
    if (entry.Handler == nullptr) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromLatin1(entry.Caption));
    action->setObjectName(QString::fromLatin1(entry.Name));
    if (entry.Shortcut[0] != '\0') {
      action->setShortcut(QKeySequence(QString::fromLatin1(entry.Shortcut)));
      action->setShortcutContext(Qt::WindowShortcut);
    }
    action->setProperty(kHelpContextProperty, entry.HelpContext);
    auto handler = entry.Handler;
    connect(action, &QAction::triggered, this, [this, handler] { Run(handler); });
    actions_[entry.Name] = action;
  }
  // The export's file chooser: a name of either kind of web archive, the
  // package's ending added where the name has neither.
  form_.ChooseArchive = [this] {
    const QString package = QStringLiteral("Web archive package (*.wacz)");
    const QString warc = QStringLiteral("WARC file (*.warc.gz)");
    QString filter = package;
    QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Export web archive"),
                                                QDir::homePath() + QStringLiteral("/cache.wacz"),
                                                package + QStringLiteral(";;") + warc, &filter);
    if (name.isEmpty()) return std::string();
    if (!name.endsWith(QStringLiteral(".wacz"), Qt::CaseInsensitive) &&
        !name.endsWith(QStringLiteral(".warc.gz"), Qt::CaseInsensitive)) {
      name += filter == warc ? QStringLiteral(".warc.gz") : QStringLiteral(".wacz");
    }
    return std::string(name.toLocal8Bit().constData());
  };
  // The size is fixed before the window exists, so that the window manager
  // is told at once (equal minimum and maximum, no resize function) and
  // offers no maximise button or resize handles.
  layout()->activate();
}

MainView::~MainView() { form_.ChooseArchive = nullptr; }

QPushButton* MainView::button(const std::string& name) const {
  auto found = buttons_.find(name);
  return found == buttons_.end() ? nullptr : found->second;
}

QAction* MainView::action(const std::string& name) const {
  auto found = actions_.find(name);
  return found == actions_.end() ? nullptr : found->second;
}

void MainView::Run(void (forms::TMainWin::*handler)()) {
  // One command at a time: a message box's own loop must not start another.
  if (busy_ || form_.Closed()) return;
  busy_ = true;
  // The handler is called on a local reference: the sanitizer's type check
  // of this GCC misreads a captured this around a member-pointer call.
  forms::TMainWin& form = form_;
  shell::App& app = app_;
  if (!FromEventLoop(
          [&app, &form, handler] { shell::RunCommand(app, [&] { (form.*handler)(); }); }))
    return;  // the program ends
  busy_ = false;
  if (form_.Closed() || close_pending_) close();
}

void MainView::ShowHelpContext(int context) {
  if (app_.help == nullptr) return;
  FromEventLoop([this, context] {
    shell::RunCommand(app_, [this, context] {
      if (context == 0) {
        app_.help->WinHelp(app_.help->HelpFile, win::HelpCommand::Contents);
      } else {
        app_.help->HelpContext(context);
      }
    });
  });
}

bool MainView::eventFilter(QObject* watched, QEvent* event) {
  // F1 on a highlighted menu entry shows the help topic of that entry.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu != nullptr && key->key() == Qt::Key_F1 && menu->activeAction() != nullptr) {
      int context = menu->activeAction()->property(kHelpContextProperty).toInt();
      menu->close();
      ShowHelpContext(context);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainView::closeEvent(QCloseEvent* event) {
  if (busy_) {
    // A command is still running (its message box is open): the window
    // closes when it returns.
    close_pending_ = true;
    event->ignore();
    return;
  }
  // The close cannot be cancelled: FormClose runs, then the window goes.
  if (!form_.Closed() &&
      !FromEventLoop([this] { shell::RunCommand(app_, [this] { form_.Close(); }); })) {
    event->accept();
    return;  // the program ends
  }
  event->accept();
  if (on_closed) on_closed();
}

}  // namespace gui
