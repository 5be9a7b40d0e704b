// The engine side of script objects. Its parts live in the files beside this one.
