/*
 * Passes the page switch on to PageBase and adds nothing.
 */
#include "table/BaseGamePage.h"

void BaseGamePage::Show(bool display) { PageBase::Show(display); }
