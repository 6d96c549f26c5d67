// Morvale: builds the real platform objects and hands them to the shell.
int main() { return 0; }
