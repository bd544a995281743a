/*
 * Turns the dialog template into a window of fixed size and passes events between its widgets and
 * the dialog object. Clicks, Escape and edits go to the dialog by item number; texts, showing and
 * closing come back through callbacks set in the constructor, which must not be called once the
 * view is gone. A timer lets the dialog handle posted messages while an event loop runs. Button
 * presses and timer calls go through FromEventLoop, and closing the window tells the dialog in
 * closeEvent.
 */
#include "gui/setup/setup_view.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "gui/ansi_text.h"
#include "gui/event_boundary.h"
#include "gui/form_font.h"
#include "setup/d_main.h"

namespace gui {

// Only A to Z in a key's text are changed: Shift+D arrives as D (68) and goes on as d (68 - 65 +
// 97 = 100). Other letters and the editing keys take the plain path.
void LowerCaseEdit::keyPressEvent(QKeyEvent* event) {
  QString text = event->text();
  bool changed = false;
  for (QChar& c : text) {
    if (c >= QChar('A') && c <= QChar('Z')) {
      c = QChar(c.unicode() - 'A' + 'a');
      changed = true;
    }
  }
  if (!changed) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  QKeyEvent lowered(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, text,
                    event->isAutoRepeat(), static_cast<ushort>(event->count()));
  QLineEdit::keyPressEvent(&lowered);
}

// Names other than ICON_1, ICON_4 and ICON_3 get the program group's picture. The transparent fill
// comes first because a new pixmap's contents are undefined.
QPixmap SetupIcon(const std::string& name) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  if (name == "ICON_1") {  // the distribution disk
    p.setBrush(QColor(40, 60, 160));
    p.drawRect(4, 4, 24, 24);
    p.setBrush(Qt::white);
    p.drawRect(9, 4, 14, 9);
    p.drawRect(8, 18, 16, 10);
  } else if (name == "ICON_4") {  // the computer
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(3, 3, 26, 19);
    p.setBrush(QColor(0, 128, 128));
    p.drawRect(6, 6, 20, 13);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(9, 24, 14, 5);
  } else if (name == "ICON_3") {  // the folder
    p.setBrush(QColor(230, 190, 60));
    p.drawRect(3, 9, 26, 19);
    p.drawRect(3, 5, 11, 4);
  } else {  // the program group
    p.setBrush(Qt::white);
    p.drawRect(3, 3, 26, 26);
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(3, 3, 26, 5);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(8, 12, 7, 7);
    p.drawEllipse(18, 18, 7, 7);
  }
  return pm;
}

SetupView::SetupView(setup::TSetupDialog& dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog) {
  Build();
  dialog_.on_item_text = [this](int id, const std::string& text) { ShowText(id, text); };
  dialog_.on_show = [this] { show(); };
  dialog_.on_close = [this] {
    message_loop_.stop();
    close();
  };
  // The main window's message loop: what was posted to it (DDE) is handled.
  connect(&message_loop_, &QTimer::timeout, this,
          [this] { FromEventLoop([this] { dialog_.RunMessageLoop(0); }); });
  // Twenty times a second, as long as an event loop runs, that of a message box included.
  message_loop_.start(50);
}

void SetupView::Build() {
  const setup::DialogTemplate& t = setup::DMain();
  setWindowTitle(FromAnsi(t.caption));
  setObjectName(QString::fromStdString(t.window_class));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  QFont font = FormFont(13);
  setFont(font);
  QFontMetrics fm(font);
  // The template is measured in units of the font, so both base units are taken from the window's
  // own font before any rectangle is converted.
  base_x_ = setup::BaseUnitX(
      fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  base_y_ = fm.height();
  auto place = [&](QWidget* w, int x, int y, int cx, int cy) {
    setup::PixelRect r = setup::DialogUnitsToPixels(x, y, cx, cy, base_x_, base_y_);
    w->setGeometry(r.x, r.y, r.cx, r.cy);
  };
  setup::PixelRect frame = setup::DialogUnitsToPixels(t.x, t.y, t.cx, t.cy, base_x_, base_y_);
  setFixedSize(frame.cx, frame.cy);
  move(frame.x, frame.y);
  using K = setup::ItemKind;
  // Later children lie above earlier ones, so the template's order decides which frame is behind
  // which control. The window owns them; controls_ only points to them.
  for (const setup::DialogItem& item : t.items) {
    QWidget* w = nullptr;
    switch (item.kind) {
      case K::GreyRect:
      case K::WhiteFrame: {
        auto* f = new QFrame(this);
        f->setAutoFillBackground(true);
        QPalette pal = f->palette();
        pal.setColor(QPalette::Window,
                     item.kind == K::GreyRect ? QColor(128, 128, 128) : Qt::white);
        f->setPalette(pal);
        w = f;
        break;
      }
      case K::PushButton: {
        auto* b = new QPushButton(FromAnsi(item.text), this);
        b->setAutoDefault(false);
        b->setDefault(false);
        int id = item.id;
        connect(b, &QPushButton::clicked, this, [this, id] { Press(id); });
        w = b;
        break;
      }
      case K::Edit: {
        QLineEdit* e =
            item.id == setup::IdPathField ? new LowerCaseEdit(this) : new QLineEdit(this);
        e->setText(FromAnsi(item.text));
        e->setMaxLength(127);
        int id = item.id;
        // textEdited comes only from the user's edits, not from setText, so a text put in by
        // ShowText is not sent back to the dialog.
        connect(e, &QLineEdit::textEdited, this,
                [this, id](const QString& text) { dialog_.SetItemText(id, ToAnsi(text)); });
        // Enter in a field does nothing: it must not end setup before anything
        // was installed, and the installation starts only from its button.
        w = e;
        break;
      }
      case K::ListBox:
        w = new QListWidget(this);
        break;
      case K::CentreText:
      case K::LeftText: {
        // The wrapping test below divides whole numbers: a height of 15 gives 1 and stays on one
        // line, 16 gives 2 and wraps.
        auto* l = new QLabel(FromAnsi(item.text), this);
        l->setAlignment((item.kind == K::CentreText ? Qt::AlignHCenter : Qt::AlignLeft) |
                        Qt::AlignTop);
        l->setTextFormat(Qt::PlainText);
        // A dialog's static text breaks its lines at blanks to fit a box of
        // more than one line (a line is 8 dialog units high); a one-line box
        // shows as much of a long text as fits.
        l->setWordWrap(item.cy / 8 > 1);
        w = l;
        break;
      }
      case K::Icon: {
        auto* l = new QLabel(this);
        l->setPixmap(SetupIcon(item.text));
        // Only the position is converted; the picture keeps its 32 by 32 pixels whatever the font,
        // which is why icons skip place() below.
        setup::PixelRect r = setup::DialogUnitsToPixels(item.x, item.y, 0, 0, base_x_, base_y_);
        l->setGeometry(r.x, r.y, 32, 32);
        w = l;
        break;
      }
    }
    if (item.kind != K::Icon) place(w, item.x, item.y, item.cx, item.cy);
    w->setVisible(item.visible);
    // Items without a positive number cannot be reached by Control or ShowText.
    if (item.id > 0) controls_[item.id] = w;
  }
}

QWidget* SetupView::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

// An unknown number gives a null widget, which both casts pass over, as they do push buttons and
// lists.
void SetupView::ShowText(int id, const std::string& text) {
  QWidget* w = Control(id);
  QString t = FromAnsi(text);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    // Setting an equal text again would move the cursor to the end while the user types.
    if (e->text() != t) e->setText(t);
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setText(t);
    // Long steps process no events: the line is drawn at once.
    if (l->isVisible()) l->repaint();
  }
}

void SetupView::Press(int id) {
  if (!FromEventLoop([this, id] { dialog_.ButtonClicked(id); })) return;  // the program ends
  if (dialog_.Closed()) close();
}

void SetupView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Press(setup::IdExitButton);
    return;
  }
  QWidget::keyPressEvent(event);
}

void SetupView::closeEvent(QCloseEvent* event) {
  // The close is accepted whatever the dialog does. Closes asked for by Press and on_close come
  // through here too, so the dialog may be closed already.
  dialog_.CloseWindow();
  event->accept();
}

}  // namespace gui
