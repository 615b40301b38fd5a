/*
 * Builds the windowed controls on Qt widgets and turns Qt's signals into VCL events, raised
 * through Fire with the control as sender. Where Qt signals changes by user and program alike
 * (toggled, valueChanged, textChanged), the connection made in the constructor is enough.
 * Elsewhere the setters block signals and decide themselves whether an event is due. Every
 * constructor ends with show(), because Qt keeps a child hidden when it is added to a parent
 * already on screen.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Application.h"

#include <algorithm>

namespace vcl {

// ---------------------------------------------------------------- TButton

TButton::TButton(QWidget* parent, const QString& caption) : QPushButton(caption, parent), TControl(static_cast<QWidget&>(*this))
{
    // Otherwise a push button in a dialog becomes the default button when it gets the focus, and
    // Enter would click it.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Fire(OnClick, static_cast<TObject*>(this)); });
    show();
}

// Raises the event directly and doesn't emit Qt's clicked signal, so the connection above can't
// fire it a second time.
void TButton::Click()
{
    Fire(OnClick, static_cast<TObject*>(this));
}

// ---------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(QWidget* parent, const QString& caption) : QCheckBox(caption, parent), TControl(static_cast<QWidget&>(*this))
{
    // Qt emits toggled only when the state really changes, so setting the same value again fires
    // nothing.
    connect(this, &QCheckBox::toggled, this, [this](bool) {
        if (!silent_)
            Fire(OnClick, static_cast<TObject*>(this));
    });
    show();
}

void TCheckBox::SetChecked(bool checked)
{
    setChecked(checked);
}

void TCheckBox::SetCheckedSilently(bool checked)
{
    // setChecked emits toggled before it returns, so the flag need only be set around the call.
    // Other listeners to toggled still hear the change, which blocking the signals would prevent.
    silent_ = true;
    setChecked(checked);
    silent_ = false;
}

// ---------------------------------------------------------------- TGroupBox

TGroupBox::TGroupBox(QWidget* parent, const QString& caption) : QGroupBox(caption, parent), TControl(static_cast<QWidget&>(*this))
{
    show();
}

// ---------------------------------------------------------------- TRadioGroup

TRadioGroup::TRadioGroup(QWidget* parent, const QString& caption) : QGroupBox(caption, parent), TControl(static_cast<QWidget&>(*this))
{
    show();
}

void TRadioGroup::SetItems(const QStringList& items)
{
    for (QRadioButton* button : buttons_)
        delete button;
    buttons_.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // The group keeps the choice itself: a program change must be able to select none.
        button->setAutoExclusive(false);
        // clicked isn't emitted by setChecked, so the updates in ShowChecks don't come back here
        // as user clicks.
        connect(button, &QRadioButton::clicked, this, [this, i] { UserClicked(i); });
        button->show();
        buttons_.push_back(button);
    }
    // An index past the end of the new list is dropped without OnClick: with index 3, a list of
    // three items gives -1. An index still in range stays, even if its text is now another.
    if (itemIndex_ >= Count())
        itemIndex_ = -1;
    ShowChecks();
    ArrangeButtons();
}

QStringList TRadioGroup::Items() const
{
    QStringList items;
    for (const QRadioButton* button : buttons_)
        items << button->text();
    return items;
}

QRadioButton* TRadioGroup::Button(int index) const
{
    return index >= 0 && index < Count() ? buttons_[size_t(index)] : nullptr;
}

// Makes the buttons match itemIndex_, which is the one record of the choice, without letting them
// signal it.
void TRadioGroup::ShowChecks()
{
    for (int i = 0; i < Count(); ++i) {
        QSignalBlocker block(buttons_[size_t(i)]);
        buttons_[size_t(i)]->setChecked(i == itemIndex_);
    }
}

void TRadioGroup::SetItemIndex(int index)
{
    // With three items, 7 becomes 2; with no items, everything becomes -1.
    index = std::clamp(index, -1, Count() - 1);
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    // Index and buttons are both up to date before the event, so a handler reads the new choice.
    ShowChecks();
    if (itemIndex_ >= 0)
        Fire(OnClick, static_cast<TObject*>(this));
}

void TRadioGroup::UserClicked(int index)
{
    // Without auto-exclusion Qt unchecks a checked button when it is clicked, so the mark has to
    // be put back.
    if (index == itemIndex_) {
        ShowChecks(); // a click on the chosen item leaves it chosen
        return;
    }
    SetItemIndex(index);
}

void TRadioGroup::SetColumns(int columns)
{
    columns_ = std::max(1, columns);
    ArrangeButtons();
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    ArrangeButtons();
}

void TRadioGroup::ArrangeButtons()
{
    // As the platform did: the items share the area below the caption evenly, column by column.
    if (buttons_.empty())
        return;
    const int top = fontMetrics().height() + 2;
    // Rounded up: five items in two columns need (5 + 2 - 1) / 2 = 3 rows, items 0 to 2 in the
    // first column and 3 and 4 in the second.
    const int rows = (Count() + columns_ - 1) / columns_;
    const int columnWidth = std::max(1, (width() - 8) / columns_);
    const int rowHeight = std::max(1, (height() - top - 4) / std::max(1, rows));
    for (int i = 0; i < Count(); ++i) {
        const int column = i / rows, row = i % rows;
        // A button is never taller than its row, and is centred in it when the row is higher.
        const int buttonHeight = std::min(rowHeight, buttons_[size_t(i)]->sizeHint().height());
        buttons_[size_t(i)]->setGeometry(8 + column * columnWidth, top + row * rowHeight + (rowHeight - buttonHeight) / 2,
                                         columnWidth - 4, buttonHeight);
    }
}

// ---------------------------------------------------------------- TScrollBar

TScrollBar::TScrollBar(QWidget* parent, TScrollBarKind kind)
    : QScrollBar(kind == sbHorizontal ? Qt::Horizontal : Qt::Vertical, parent), TControl(static_cast<QWidget&>(*this))
{
    setRange(0, 100);
    setPageStep(1);
    connect(this, &QScrollBar::valueChanged, this, [this](int) { Fire(OnChange, static_cast<TObject*>(this)); });
    show();
}

void TScrollBar::SetMin(int min)
{
    // A minimum above the maximum pulls the maximum up: SetMin(150) on 0..100 gives 150..150. A
    // position that has to move fires OnChange through valueChanged.
    setRange(min, std::max(min, maximum()));
}

void TScrollBar::SetMax(int max)
{
    setRange(std::min(minimum(), max), max);
}

void TScrollBar::SetParams(int position, int min, int max)
{
    if (max < min)
        std::swap(min, max);
    const int before = value();
    {
        // Setting the range may move the position once and setting the value again. Going from 50
        // in 0..100 to SetParams(5, 0, 10) passes through 10; with signals blocked, only the step
        // from 50 to 5 is reported, as one OnChange.
        QSignalBlocker block(this);
        setRange(min, max);
        setValue(position);
    }
    if (value() != before)
        Fire(OnChange, static_cast<TObject*>(this));
}

// ---------------------------------------------------------------- TEdit

TEdit::TEdit(QWidget* parent, const QString& text) : QLineEdit(text, parent), TControl(static_cast<QWidget&>(*this))
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString&) { Fire(OnChange, static_cast<TObject*>(this)); });
    show();
}

// ---------------------------------------------------------------- TComboBox

TComboBox::TComboBox(QWidget* parent, TComboBoxStyle style) : QComboBox(parent), TControl(static_cast<QWidget&>(*this))
{
    setEditable(style == csDropDown);
    setInsertPolicy(QComboBox::NoInsert);
    // activated and textEdited come only from the user; currentIndexChanged and editTextChanged
    // would report the program's changes too.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) { Fire(OnChange, static_cast<TObject*>(this)); });
    if (lineEdit())
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { Fire(OnChange, static_cast<TObject*>(this)); });
    show();
}

void TComboBox::SetItems(const QStringList& items)
{
    // Read before clear(), which empties the edit line; an editable box gets its text back at the
    // end.
    const QString text = Text();
    QSignalBlocker block(this);
    clear();
    addItems(items);
    // Qt selects the first item when items are added to an empty box, so the choice is removed
    // explicitly.
    setCurrentIndex(-1);
    if (isEditable())
        setEditText(text);
}

QStringList TComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

int TComboBox::ItemIndex() const
{
    const int index = currentIndex();
    if (!isEditable())
        return index;
    // Typing can leave currentIndex at an older item, so it counts only while its text matches.
    // Testing it before the search also keeps the chosen one of two equal items, since findText
    // returns the first.
    if (index >= 0 && itemText(index) == currentText())
        return index;
    return int(findText(currentText(), Qt::MatchExactly));
}

void TComboBox::SetItemIndex(int index)
{
    QSignalBlocker block(this);
    setCurrentIndex(std::clamp(index, -1, count() - 1));
}

QString TComboBox::Text() const
{
    // Gives back the text that SetText stored as a placeholder when it matched no item.
    if (!isEditable() && currentIndex() < 0)
        return placeholderText();
    return currentText();
}

void TComboBox::SetText(const QString& text)
{
    QSignalBlocker block(this);
    if (isEditable()) {
        setEditText(text);
        return;
    }
    const int index = int(findText(text, Qt::MatchExactly));
    setCurrentIndex(index);
    if (index < 0)
        setPlaceholderText(text);
}

// ---------------------------------------------------------------- TProgressBar

TProgressBar::TProgressBar(QWidget* parent) : QProgressBar(parent), TControl(static_cast<QWidget&>(*this))
{
    setTextVisible(false);
    setRange(0, 100);
    show();
}

void TProgressBar::SetPosition(int position)
{
    // QProgressBar ignores a value outside its range; clamped, 150 on 0..100 shows as 100.
    setValue(std::clamp(position, minimum(), maximum()));
}

} // namespace vcl
