// The settings notebook "Einstellungen": the hint setting (FlyingHelp), the
// user's name and the own net addresses with their domains.
#pragma once

#include <QString>
#include <QStringList>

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
  // Page "Erweitert": the charset of messages without charset settings.
  QComboBox* Zeichensatz = nullptr;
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
  // The page "Erweitert" for the settings beyond the first version's,
  // made when it is not there yet.
  QWidget* ErweitertPanel();
  void BuildCharsetSetting(QWidget* panel);
};
