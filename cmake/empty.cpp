// Keeps a library target valid before its folders add sources.
