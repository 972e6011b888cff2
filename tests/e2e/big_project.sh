# make_big_project DIR UNITS: a program using UNITS units of 21 routines each,
# large enough that a run over it can be caught in the middle. Sourced.
make_big_project() {
  local dir=$1 units=$2 body= r i name
  mkdir -p "$dir"
  {
    printf 'program Big;\r\nuses\r\n  SysUtils'
    for ((i = 1; i <= units; i++)); do printf ',\r\n  U%04d' "$i"; done
    printf ';\r\nbegin\r\nend.\r\n'
  } > "$dir/Big.dpr"
  for ((r = 1; r <= 20; r++)); do
    body+=$(printf 'procedure R%d;\r\nvar X: Integer;\r\nbegin\r\n  X := %d;\r\n  if X > 0 then\r\n    X := X - 1;\r\nend;\r\n_' "$r" "$r")
    body=${body%_}
  done
  for ((i = 1; i <= units; i++)); do
    printf -v name 'U%04d' "$i"
    printf 'unit %s;\r\ninterface\r\nprocedure A%d;\r\nimplementation\r\n%sprocedure A%d;\r\nbegin\r\n  R1;\r\nend;\r\nend.\r\n' \
      "$name" "$i" "$body" "$i" > "$dir/$name.pas"
  done
}
