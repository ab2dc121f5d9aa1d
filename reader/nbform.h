// The settings notebook "Einstellungen": the hint setting (FlyingHelp), the
// user's name and the own net addresses with their domains, the address
// book with its short names ("Kurznamen") and the nodelist ("Erweitert").
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "config/addressbook.h"
#include "platform/forms.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
class TErweitertPage;
class TKurznamenPage;
class TProgram;

class TNBForm : public TDialogForm {
  Q_OBJECT
 public:
  explicit TNBForm(TProgram& program);

  TProgram& Program;

  QTabWidget* TabbedNotebook1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QLineEdit* RName = nullptr;
  QWidget* AddressPanel = nullptr;
  QListWidget* NetzAdr = nullptr;
  QLineEdit* AdrEdit = nullptr;
  QComboBox* Domain = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* NetzAdressehinzufgen1 = nullptr;
  QAction* NetzAdresselschen1 = nullptr;
  QAction* NetzAdressbernehmen1 = nullptr;
  TKurznamenPage* KurznamenPage = nullptr;
  TErweitertPage* ErweitertPage = nullptr;
  QPushButton* BitBtn2 = nullptr;  // OK
  QPushButton* BitBtn1 = nullptr;  // Cancel
  // Entry i is the domain of entry i of NetzAdr; both always have the same
  // length.
  QStringList DomainList;

  // Filling by the main window before the notebook is shown.
  void ClearAddresses();
  void AddAddress(const QString& address, const QString& domain);
  void ClearEditFields();

  // Handlers.
  void FormCreate();
  void FormDestroy();
  void FormShow() override;
  void NetzAdrClick();
  void NetzAdressehinzufgen1Click();
  void NetzAdressbernehmen1Click();
  void NetzAdresselschen1Click();
  void BitBtn2Click();

 private:
  // The address book and the nodelist directory, after the other values;
  // false when a write failed (the error has been shown).
  bool WriteExtras(const std::vector<AddressBookEntry>& book);
};
