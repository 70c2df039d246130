/*
 * Builds a shown frame with a menu bar, then makes named menus, popups and items, reads back the
 * frame's menu commands and taps items in shown panes. Each peer that is made goes into iWidgets,
 * and its id or cascade id goes into iNames, so the listings print names instead of numbers. Menus
 * also go into iMenuIds, which decides the commands MenuCommands lists. The destructor disposes of
 * the widgets newest first and the frame last.
 */
#include "menufixture.h"

#include <kivaddress.h>
#include <qikcommandmanager.h>

#include <algorithm>

MenuTest::MenuTest() {
  iFrame = new CFramePeer(iDisplay, 0);
  iFrame->ConstructL();
  iFrame->SetRect(TRect(0, 26, 240, 320));
  Bind(iFrame, "frame");
  iNames[AddressValue(iFrame)] = "frame";
  iFrame->setVisible(1);
  // The shown frame must be the display's command client, because MenuCommands reads its commands
  // from this frame's control.
  EXPECT_EQ(iDisplay->GetCommandClientFrame(), iFrame);
  iBar = new CMenuBarPeer(iFrame);
  iWidgets.push_back(iBar);
  iFrame->setMenuBar(iBar);
  // Drops the calls that building and showing the frame made, so each test starts with an empty
  // record.
  TakeCalls();
}

MenuTest::~MenuTest() {
  while (!iWidgets.empty()) DisposeWidget(iWidgets.back());
  Dispose(iFrame);
}

CMenuPeer* MenuTest::Title(const char* aName) {
  CMenuItemPeer* title = Item(iBar, aName);
  CMenuPeer* menu = Menu(aName);
  title->SetMenu(menu);
  return menu;
}

CMenuPeer* MenuTest::Menu(const char* aName) {
  CMenuPeer* menu = new CMenuPeer(iFrame);
  iWidgets.push_back(menu);
  iNames[menu->GetCascadeId()] = aName;
  iMenuIds.insert(menu->GetCascadeId());
  return menu;
}

CPopupMenuPeer* MenuTest::Popup(const char* aName) {
  CPopupMenuPeer* popup = new CPopupMenuPeer(iFrame);
  iWidgets.push_back(popup);
  iNames[popup->GetCascadeId()] = aName;
  return popup;
}

CMenuItemPeer* MenuTest::Item(CAbstractMenuPeer* aMenu, const char* aText, TInt aStyle) {
  CMenuItemPeer* item = new CMenuItemPeer(aMenu, aStyle, -1);
  item->ConstructL();
  iWidgets.push_back(item);
  TBuf16<80> text;
  for (const char* c = aText; *c; ++c) text.Append(TChar(*c));
  // A separator gets no text, but it is still bound and named by aText.
  if (!(aStyle & KStyleSeparator)) item->SetText(&text);
  Bind(item, aText);
  iNames[item->GetId()] = aText;
  return item;
}

void MenuTest::DisposeWidget(CWidgetPeer* aPeer) {
  std::erase(iWidgets, aPeer);
  aPeer->setData(nullptr);
  aPeer->Destruct();
  delete aPeer;
}

std::string MenuTest::MenuCommands(CMenuPeer* aMenu) {
  const RPointerArray<CQikCommand>* commands = TQikCommandTestHook::Commands(*iFrame->getControl());
  std::string out;
  for (TInt i = 0; commands && i < commands->Count(); ++i) {
    const CQikCommand& command = *(*commands)[i];
    // Only commands in the named groups of menus made by Menu or Title are listed; popups never
    // enter iMenuIds.
    if (!iMenuIds.count(command.NamedGroupId())) continue;
    std::string text;
    for (TInt k = 0; k < command.Text().Length(); ++k) text += char(command.Text()[k]);
    out += (out.empty() ? "" : " | ") + Name(command.Id()) + ":" + text;
    if (command.GroupId()) out += ",group=" + Name(command.GroupId());
    if (command.IsCheckBox()) out += command.IsChecked() ? ",checked" : ",checkbox";
    if (command.IsDimmed()) out += ",dimmed";
    if (command.NamedGroupLinkId()) out += ",link=" + Name(command.NamedGroupLinkId());
    if (command.NamedGroupId() != aMenu->GetCascadeId()) out += ",named=" + Name(command.NamedGroupId());
  }
  return out;
}

void MenuTest::Tap(CEikMenuPane* aPane, TInt aIndex) {
  const TRect item = TEikMenuPaneLayout::ItemRect(*aPane, aIndex);
  // For example, an item from (10, 40) to (110, 60) is tapped at (60, 50).
  const TInt x = (item.iTl.iX + item.iBr.iX) / 2;
  const TInt y = (item.iTl.iY + item.iBr.iY) / 2;
  Pen(TRawEvent::EButton1Down, x, y);
  Pen(TRawEvent::EButton1Up, x, y);
}
