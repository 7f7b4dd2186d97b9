# Bash completion for the programs of the MRQ suite.
#
# The options, subcommands, option values written as alternatives ("--port 1|2") and the
# arguments come from the program's own --help text at completion time, so an option or a
# subcommand added to a program is offered without a change here. Fixed here are only what
# the help texts do not spell out: the radio models, the Consolidated capacities, and which
# argument names stand for personality files (offered by the folder's current extension, in
# any case), CSV files or any file.

_mrqp_models="Scan16 Consolidated Standard2 Standard8 Plus2 Plus8"

# The extension of the personality files in folder $1: the first field of its mrqp.ovr
# (up to three name characters; an empty one means files without an extension), else MQP.
_mrqp_extension() {
  local LC_ALL=C ovr=${1:-.}/mrqp.ovr ext
  if [[ -f $ovr && -r $ovr ]] && (($(wc -c <"$ovr") >= 12)); then
    ext=$(head -c 4 -- "$ovr" | tr '\0' '\n' | head -n 1)
    if ((${#ext} <= 3)) && [[ $ext != *[[:space:][:cntrl:]./\\*?:]* ]]; then
      printf '%s' "$ext"
      return
    fi
  fi
  printf 'MQP'
}

# Adds to COMPREPLY, one a line, what compgen gives for its arguments.
_mrqp_add() {
  local f
  while IFS= read -r f; do COMPREPLY+=("$f"); done < <(compgen "$@")
}

# Adds to COMPREPLY the folders and the personality files that begin with $1.
_mrqp_personalities() {
  local cur=$1 dir=. ext f base e
  [[ $cur == */* ]] && dir=${cur%/*}
  [[ -z $dir ]] && dir=/
  ext=$(_mrqp_extension "$dir")
  compopt -o filenames 2>/dev/null
  while IFS= read -r f; do
    base=${f##*/}
    if [[ -d $f ]]; then
      COMPREPLY+=("$f")
    elif [[ -z $ext ]]; then
      [[ $base != *.* ]] && COMPREPLY+=("$f")
    elif [[ $base == *.* ]]; then
      e=${base##*.}
      [[ ${e,,} == "${ext,,}" ]] && COMPREPLY+=("$f")
    fi
  done < <(compgen -f -- "$cur")
}

# Adds to COMPREPLY the folders and the files ending in .csv (any case) that begin with $1.
_mrqp_csvfiles() {
  local f
  compopt -o filenames 2>/dev/null
  while IFS= read -r f; do
    if [[ -d $f || ${f,,} == *.csv ]]; then COMPREPLY+=("$f"); fi
  done < <(compgen -f -- "$1")
}

# Adds to COMPREPLY what may stand for the argument named $1 in the help text (an option's
# value when $2 names the option), beginning with $3.
_mrqp_values() {
  local name=$1 option=$2 cur=$3
  case $option in
    --model) _mrqp_add -W "$_mrqp_models" -- "$cur"; return ;;
    --capacity) _mrqp_add -W "2 4 8 16" -- "$cur"; return ;;
  esac
  name=${name%...}
  name=${name#[}
  name=${name%]}
  case $name in
    *'|'*) _mrqp_add -W "${name//|/ }" -- "$cur" ;;
    MODEL) _mrqp_add -W "$_mrqp_models" -- "$cur" ;;
    NONE | RADIO_VER_ID | /H) _mrqp_add -W "$name" -- "$cur" ;;
    *.MQP | PERSONALITY | MASTER) _mrqp_personalities "$cur" ;;
    FILE)
      if [[ -n $option ]]; then
        compopt -o filenames 2>/dev/null
        _mrqp_add -f -- "$cur"
      else
        _mrqp_personalities "$cur"
      fi
      ;;
    NAME) [[ $option == --file ]] && _mrqp_personalities "$cur" ;;
    *.csv) _mrqp_csvfiles "$cur" ;;
    IMAGE | OUTPUT | PATH)
      compopt -o filenames 2>/dev/null
      _mrqp_add -f -- "$cur"
      ;;
  esac
}

# The usage lines of the help text $1 for program $2 (continuation lines joined to the line
# they continue), one a line, without the leading "usage:" and program name.
_mrqp_usages() {
  printf '%s\n' "$1" | awk -v prog="$2" '
    function flush() { if (line != "") print line; line = "" }
    {
      if (match($0, "^([Uu]sage:)?[ \t]+" prog "([ \t]|$)")) {
        flush(); line = substr($0, RLENGTH + 1); inusage = 1; next
      }
      if (inusage && $0 ~ /^[ \t]+[^ \t]/) { line = line " " $0; next }
      flush(); if ($0 !~ /^[Uu]sage:/) inusage = 0
    }
    END { flush() }'
}

# The options and their argument names in the text $1, as "OPTION ARG" lines (ARG empty for
# an option that takes none). An argument is one word after a single space: upper case,
# a number or a placeholder like 0xNN, or alternatives ("yes|no").
_mrqp_options() {
  printf '%s\n' "$1" | grep -oE -- '(^|[][[:space:],])--?[a-zA-Z][a-zA-Z0-9-]*( [^ []+)?' |
    sed -E 's/^[][[:space:],]//; s/[],.]+$//' |
    awk '{
      arg = ""
      if (NF > 1 && ($2 ~ /^[A-Z0-9\/][A-Za-z0-9_.\/|-]*$/ || $2 ~ /\|/)) arg = $2
      if (!(($1, arg) in seen)) { seen[$1, arg] = 1; print $1, arg }
    }'
}

_mrqp() {
  local cur prev cmd prog help
  COMPREPLY=()
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  cmd=${COMP_WORDS[0]}
  prog=${cmd##*/}
  [[ $cmd == "~/"* ]] && cmd=$HOME/${cmd#"~/"}
  help=$("$cmd" --help 2>/dev/null </dev/null) || return 0
  [[ -n $help ]] || return 0

  local usages subcommands
  usages=$(_mrqp_usages "$help" "$prog")
  # A subcommand is a lower-case word that begins a usage line.
  subcommands=$(printf '%s\n' "$usages" | awk '$1 ~ /^[a-z]+$/ { print $1 }' | sort -u)

  # The words typed so far: the subcommand, and the arguments that are not options.
  local i word sub= scope options
  local -a positional=()
  scope=$help
  options=$(_mrqp_options "$help")
  local have_sub=
  [[ -n $subcommands ]] && have_sub=1
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ $word == -* ]]; then
      # Skip the option's argument too.
      if printf '%s\n' "$options" | awk -v o="$word" '$1 == o && $2 != "" { f = 1 } END { exit !f }'; then
        ((i++))
      fi
      continue
    fi
    if [[ -n $have_sub && -z $sub ]]; then
      sub=$word
      scope=$(printf '%s\n' "$usages" | awk -v s="$sub" '$1 == s')
      # "[list options]": the options of another subcommand apply as well.
      local other
      for other in $(printf '%s\n' "$scope" | grep -oE '\[[a-z]+ options\]' | tr -d '[]' |
        awk '{ print $1 }'); do
        scope+=$'\n'$(printf '%s\n' "$usages" | awk -v s="$other" '$1 == s')
      done
      options=$(_mrqp_options "$scope")
      continue
    fi
    positional+=("$word")
  done

  # The value of an option.
  if [[ $prev == -* ]]; then
    local arg
    arg=$(printf '%s\n' "$options" | awk -v o="$prev" '$1 == o && $2 != "" { print $2; exit }')
    if [[ -n $arg ]]; then
      _mrqp_values "$arg" "$prev" "$cur"
      return 0
    fi
  fi

  if [[ $cur == -* ]]; then
    _mrqp_add -W "$(printf '%s\n' "$options" | awk '{ print $1 }' | sort -u)" -- "$cur"
    return 0
  fi

  if [[ -n $have_sub && -z $sub ]]; then
    _mrqp_add -W "$subcommands" -- "$cur"
    return 0
  fi

  # A positional argument: the names at this place in the usage lines (of the subcommand),
  # options, their arguments and bracketed options left out. A usage line whose fixed words
  # (NONE, "TXTGSW_FIX|NO_TXTGSW_FIX") differ from the words typed is left out, and lines
  # whose fixed words were typed go before the others.
  local names lines=$usages typed
  [[ -n $sub ]] && lines=$(printf '%s\n' "$usages" | awk -v s="$sub" '$1 == s')
  typed=$(printf '%s\034' "${positional[@]}")
  names=$(printf '%s\n' "$lines" |
    awk -v sub_="$sub" -v n="${#positional[@]}" -v typed="$typed" '
      function literal(w) { return w ~ /\|/ || w ~ /^\[?\// || w == "NONE" || w == "RADIO_VER_ID" }
      function bare(w) { sub(/\.\.\.$/, "", w); gsub(/[][]/, "", w); return w }
      function matches(w, t,   alts, i, m) {
        m = split(bare(w), alts, "|")
        for (i = 1; i <= m; i++) if (alts[i] == t) return 1
        return 0
      }
      BEGIN { split(typed, words, "\034") }
      {
        k = 0; found = ""; ok = 1; score = 0; start = (sub_ != "" ? 2 : 1)
        for (j = start; j <= NF; j++) {
          w = $j
          if (w ~ /^\[-/) {                      # an optional option: up to its "]"
            while (j <= NF && $j !~ /\]/) j++
            continue
          }
          if (w ~ /^-/) {                        # an option and its argument
            if (j < NF && $(j + 1) ~ /^[A-Z0-9\/][A-Za-z0-9_.\/|-]*$/) j++
            continue
          }
          if (w ~ /^\[[a-z]+$/) { j++; continue }  # "[list options]"
          repeats = w ~ /\.\.\.$/
          if (k < n && literal(w)) { if (matches(w, words[k + 1])) score++; else ok = 0 }
          if (k == n || (repeats && k <= n)) found = w
          if (repeats) break
          k++
        }
        if (ok && found != "") { best = score > best ? score : best; name[NR] = found; at[NR] = score }
      }
      END { for (i in name) if (at[i] == best) print name[i] }' | sort -u)
  for word in $names; do
    _mrqp_values "$word" "" "$cur"
  done
  return 0
}

complete -F _mrqp mrqpmenu mrqpwt mrqprd mrqppt mrqpconv mrqpimage mrqpcheck mrqpcsv \
  mrqpdiff mrqpfleet mrqplog mrqpsim
