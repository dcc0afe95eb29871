int f() {
  return 1;
}
/* unclosed comment
void g() { "unclosed string
