#pragma once

namespace tervian::printing {

// Gives every document that prints through the print settings a way to print on a
// fresh database: a document with text print formats gets a standard text format of
// its kind (marked the kind's default) on the text printer, the others the template in
// the program. A document that has its settings row already, and a kind that has a
// format already, keep theirs; the administrator changes them in the print settings
// and the designer. Returns the settings rows added.
int ensureDefaultPrintSettings();

}  // namespace tervian::printing
