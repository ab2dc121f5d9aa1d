// A length limit of an edit field that holds for typing only. What the
// program puts into the field stays whole (a FidoNet name of 35 characters
// taken from a message, in a field whose design limit is 30); typing and
// pasting stop at the limit, and never make a longer text longer still.
#pragma once

class QLineEdit;

void LimitTyping(QLineEdit* edit, int limit);
