# Brackets deeper than the lexer counts, a stray closing one,
# and strings left open.
table = [[{"a": (1, [2, {3: (4, 5)}])}],
  ]
deep = [[[[[[[[[0]]]]]]]],
    ]
def broken():
    value = f(1))
    return value
x = "no end
y = """unclosed
    def inside_string():
