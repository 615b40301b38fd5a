#pragma once
// The windowed standard controls. Their change events follow VCL, which the windows rely
// on: a change of Checked, ItemIndex or Position made by the program is reported like
// the user's (OnClick / OnChange), once, and only when the value really changes.
//
//   TButton      OnClick on the user's click and on Click().
//   TCheckBox    OnClick whenever Checked changes (user or program); SetCheckedSilently
//                changes it without the event, for a window that must not react to its
//                own changes.
//   TRadioGroup  OnClick whenever ItemIndex changes to an item (user or program);
//                ItemIndex is kept within -1 .. Count-1; -1 selects nothing and fires
//                nothing. Clicking the selected item fires nothing.
//   TScrollBar   OnChange whenever Position changes (user, program, or a new Min/Max
//                that moves it); Position is kept within Min .. Max.
//   TEdit        OnChange whenever Text changes (user or program).
//   TComboBox    OnChange only on the user's choice or typing; ItemIndex and Text set
//                by the program fire nothing.
//   TProgressBar Min, Max, Position (kept within the range), no text.
#include "platform/vcl/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <vector>

namespace vcl {

class TButton : public QPushButton, public TControl {
public:
    explicit TButton(QWidget* parent, const QString& caption = {});
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // As if the user clicked it.
    void Click();

protected:
    // Font.Color does not reach a push button's text; an unused role takes it.
    QPalette::ColorRole TextRole() const override { return QPalette::NoRole; }
};

class TCheckBox : public QCheckBox, public TControl {
public:
    explicit TCheckBox(QWidget* parent, const QString& caption = {});
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);
    void SetCheckedSilently(bool checked);

private:
    bool silent_ = false;
};

class TGroupBox : public QGroupBox, public TControl {
public:
    explicit TGroupBox(QWidget* parent, const QString& caption = {});
    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
};

class TRadioGroup : public QGroupBox, public TControl {
public:
    explicit TRadioGroup(QWidget* parent, const QString& caption = {});
    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
    void SetItems(const QStringList& items);
    QStringList Items() const;
    int Count() const { return int(buttons_.size()); }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    // The button of an item (for tests that click it as a user would).
    QRadioButton* Button(int index) const;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void UserClicked(int index);
    void ShowChecks();
    void ArrangeButtons();

    std::vector<QRadioButton*> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
};

class TScrollBar : public QScrollBar, public TControl {
public:
    enum TScrollBarKind { sbHorizontal, sbVertical };
    TNotifyEvent OnChange;

    explicit TScrollBar(QWidget* parent, TScrollBarKind kind = sbHorizontal);
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Position() const { return value(); }
    void SetMin(int min);
    void SetMax(int max);
    void SetPosition(int position) { setValue(position); }
    // Min, Max and Position at once; Position is kept within the new range.
    void SetParams(int position, int min, int max);
    void SetSmallChange(int step) { setSingleStep(step); }
    void SetLargeChange(int step) { setPageStep(step); }
};

class TEdit : public QLineEdit, public TControl {
public:
    TNotifyEvent OnChange;

    explicit TEdit(QWidget* parent, const QString& text = {});
    QString Text() const { return text(); }
    void SetText(const QString& text) { setText(text); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }

protected:
    QPalette::ColorRole TextRole() const override { return QPalette::Text; }
};

class TComboBox : public QComboBox, public TControl {
public:
    enum TComboBoxStyle { csDropDown, csDropDownList };
    TNotifyEvent OnChange;

    explicit TComboBox(QWidget* parent, TComboBoxStyle style = csDropDown);
    TComboBoxStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
    void SetItems(const QStringList& items);
    QStringList Items() const;
    // The item shown; -1 when none is (or, in a csDropDown box, when the text typed is no item).
    int ItemIndex() const;
    void SetItemIndex(int index);
    QString Text() const;
    // In a csDropDownList box a text that is no item shows as a placeholder with no item chosen.
    void SetText(const QString& text);

protected:
    QPalette::ColorRole TextRole() const override { return QPalette::Text; }
};

class TProgressBar : public QProgressBar, public TControl {
public:
    explicit TProgressBar(QWidget* parent);
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Position() const { return value(); }
    void SetMin(int min) { setMinimum(min); }
    void SetMax(int max) { setMaximum(max); }
    void SetPosition(int position);
};

} // namespace vcl
